// A one-line box for a name that leaves Enter to the input method while a text is composed.
#include "name_box.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace kokoro::toolkit {

namespace {

// How many characters on each side of the cursor a long text's piece holds: more than a box
// can show of the narrowest characters.
constexpr qsizetype PieceReach = 512;

// A piece's bounds moved off the second half of a surrogate pair.
qsizetype pieceBound(const QString& text, qsizetype position) {
    position = qBound(qsizetype(0), position, text.size());
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate()) {
        --position;
    }
    return position;
}

// A piece laid out on one line.
struct PieceLayout {
    explicit PieceLayout(const QString& text, const QFont& font) : layout(text, font) {
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

// Enter confirms a conversion and Esc withdraws it; neither is meant for the window then.
bool endsConversion(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

NameBox::NameBox(const QString& text, QWidget* parent) : QLineEdit(parent) {
    setText(text);
    connect(this, &QLineEdit::textChanged, this, [this] {
        prepareForLength(this->text().size());
        updateCursorBlinking();
    });
}

NameBox::~NameBox() {
    if (steadyCursor_) {
        QGuiApplication::styleHints()->setCursorFlashTime(platformFlashTime_);
    }
}

qsizetype NameBox::lengthAfterInserting(qsizetype inserted) const {
    return text().size() - selectedText().size() + inserted;
}

void NameBox::prepareForLength(qsizetype length) {
    const bool unshaped = length > LongTextLength;
    QFont laidOut = font();
    const auto strategy = static_cast<int>(laidOut.styleStrategy());
    const auto noShaping = static_cast<int>(QFont::PreferNoShaping);
    if (((strategy & noShaping) != 0) == unshaped) {
        return;
    }
    laidOut.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(unshaped ? strategy | noShaping : strategy & ~noShaping));
    setFont(laidOut);
}

void NameBox::updateCursorBlinking() {
    const bool steady = hasFocus() && text().size() > LongTextLength;
    if (steady == steadyCursor_) {
        return;
    }
    steadyCursor_ = steady;
    // The line edit takes its blinking from the application's flash time, and a time of 0
    // shows the cursor steadily; only the box with the focus blinks, so no other box notices.
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady) {
        platformFlashTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        hints->setCursorFlashTime(platformFlashTime_);
    }
}

bool NameBox::paintsPieceOnly() const {
    // A composition is drawn by the line edit itself, which knows where the input method's
    // text goes.
    return text().size() > LongTextLength && !composing_;
}

QRect NameBox::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // Inside the margins that a line edit keeps around its text: 2 pixels across, 1 down.
    return (style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins())
        .adjusted(2, 1, -2, -1);
}

NameBox::ShownPiece NameBox::shownPiece() {
    const QString& whole = text();
    const qsizetype cursor = cursorPosition();
    const int width = textArea().width();
    if (cursor < firstShown_ || cursor - firstShown_ > PieceReach) {
        // The cursor left the piece shown: the new piece ends at the cursor.
        firstShown_ = pieceBound(whole, cursor - PieceReach);
    }
    firstShown_ = pieceBound(whole, firstShown_);
    for (;;) {
        ShownPiece piece{
            firstShown_,
            whole.mid(firstShown_, pieceBound(whole, cursor + PieceReach) - firstShown_)};
        const PieceLayout laidOut(piece.text, font());
        const qreal cursorX = laidOut.line.cursorToX(int(cursor - piece.start));
        if (cursorX <= width - 1) {
            return piece;
        }
        // Scrolled on so that the cursor stands at the right edge: past the character cut by
        // the left edge, by a whole character (a surrogate pair, a base with its marks, an
        // emoji sequence), so that each round moves on and none passes the cursor.
        const int atEdge =
            laidOut.line.xToCursor(cursorX - (width - 1), QTextLine::CursorOnCharacter);
        const qsizetype next =
            qMin(piece.start + laidOut.layout.nextCursorPosition(atEdge), cursor);
        if (next <= piece.start) {
            return piece;
        }
        firstShown_ = next;
    }
}

qsizetype NameBox::characterAt(const QPoint& point) {
    if (!paintsPieceOnly()) {
        return cursorPositionAt(point);
    }
    const ShownPiece piece = shownPiece();
    const PieceLayout laidOut(piece.text, font());
    return piece.start + laidOut.line.xToCursor(point.x() - textArea().left());
}

QRect NameBox::drawnCursorRect() {
    if (!paintsPieceOnly()) {
        return cursorRect();
    }
    const QRect area = textArea();
    const ShownPiece piece = shownPiece();
    const PieceLayout laidOut(piece.text, font());
    const int x = area.left() + qRound(laidOut.line.cursorToX(int(cursorPosition() - piece.start)));
    return {x, area.top(), 1, area.height()};
}

void NameBox::paintEvent(QPaintEvent* event) {
    if (!paintsPieceOnly()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    const ShownPiece piece = shownPiece();
    PieceLayout laidOut(piece.text, font());
    const QPointF origin(area.left(), area.top() + (area.height() - laidOut.line.height()) / 2);

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype from = qMax(qsizetype(selectionStart()), piece.start);
        const qsizetype to =
            qMin(qsizetype(selectionEnd()), piece.start + qsizetype(piece.text.size()));
        if (from < to) {
            QTextLayout::FormatRange selected;
            selected.start = int(from - piece.start);
            selected.length = int(to - from);
            selected.format.setBackground(palette().brush(QPalette::Highlight));
            selected.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(selected);
        }
    }
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::Text));
    laidOut.layout.draw(&painter, origin, selections);
    if (hasFocus() && !isReadOnly()) {
        laidOut.layout.drawCursor(&painter, origin, int(cursorPosition() - piece.start),
                                  style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void NameBox::mousePressEvent(QMouseEvent* event) {
    if (!paintsPieceOnly() || event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const qsizetype character = characterAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        // The selection grows from its far end, or from the cursor when there is none.
        qsizetype anchor = cursorPosition();
        if (hasSelectedText()) {
            anchor = cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
        }
        setSelection(int(anchor), int(character - anchor));
        dragAnchor_ = anchor;
    } else {
        setCursorPosition(int(character));
        dragAnchor_ = character;
    }
    update();
}

void NameBox::mouseMoveEvent(QMouseEvent* event) {
    if (!paintsPieceOnly() || dragAnchor_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const qsizetype character = characterAt(event->position().toPoint());
    setSelection(int(dragAnchor_), int(character - dragAnchor_));
    update();
}

void NameBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!paintsPieceOnly()) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    // A name's words are not told apart in a text this long: the double click takes it all.
    selectAll();
    update();
}

bool NameBox::event(QEvent* event) {
    // Accepting the override keeps a shortcut bound to these keys from taking them
    // mid-conversion; the key press then comes to keyPressEvent below.
    if (event->type() == QEvent::ShortcutOverride && composing_ &&
        endsConversion(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void NameBox::inputMethodEvent(QInputMethodEvent* event) {
    prepareForLength(lengthAfterInserting(event->commitString().size()));
    QLineEdit::inputMethodEvent(event);
    // Each event replaces the whole composed text; an empty one ends the composition,
    // whether its text was committed or withdrawn.
    composing_ = !event->preeditString().isEmpty();
}

void NameBox::keyPressEvent(QKeyEvent* event) {
    // An input method that hands Enter or Esc on while its text is still composed means it
    // for the conversion, not for the window: a line edit would ignore the key, and the
    // window would press 診断 for Enter or 終了 for Esc.
    if (composing_ && endsConversion(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        prepareForLength(lengthAfterInserting(QGuiApplication::clipboard()->text().size()));
    }
    QLineEdit::keyPressEvent(event);
}

void NameBox::focusInEvent(QFocusEvent* event) {
    // Before the line edit starts its blinking, which reads the flash time once.
    updateCursorBlinking();
    QLineEdit::focusInEvent(event);
}

void NameBox::focusOutEvent(QFocusEvent* event) {
    // Moving the focus to another control commits or drops the composition; switching
    // windows or opening a popup leaves it to be finished on return.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
        composing_ = false;
    }
    QLineEdit::focusOutEvent(event);
    updateCursorBlinking();
}

void NameBox::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasText()) {
        prepareForLength(lengthAfterInserting(event->mimeData()->text().size()));
    }
    QLineEdit::dropEvent(event);
}

} // namespace kokoro::toolkit
