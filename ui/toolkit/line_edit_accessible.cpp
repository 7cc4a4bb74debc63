// What a screen reader reads and edits in a one-line text box: its text, caret and selection.
#include "line_edit_accessible.h"

#include "text_boundaries.h"

#include <QFontMetrics>

namespace kokoro::toolkit {

namespace {

// How far from the cursor a character's place on screen is worked out: further than a box
// shows, so a character beyond is off the box and has no place.
constexpr qsizetype PlacedReach = 1024;

// An offset of the screen reader's within a text of this size; a negative one is the end.
qsizetype clamped(int offset, qsizetype size) {
    return offset < 0 ? size : qMin(qsizetype(offset), size);
}

// Where a text query looks: -1 stands for the end, as in Qt's own interfaces.
qsizetype queried(int offset, qsizetype size) {
    return offset == -1 ? size : offset;
}

// The text of a span, with its offsets for the screen reader.
QString spanText(const QString& text, TextSpan span, int* startOffset, int* endOffset) {
    *startOffset = int(span.start);
    *endOffset = int(span.end);
    return text.mid(span.start, span.end - span.start);
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

QRect LineEditAccessible::drawnCaret() const {
    return lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

int LineEditAccessible::caretPositionAt(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(point);
}

QString LineEditAccessible::shownText() const {
    switch (lineEdit()->echoMode()) {
    case QLineEdit::Normal:
        return lineEdit()->text();
    case QLineEdit::NoEcho:
        return {};
    default:
        return lineEdit()->displayText();
    }
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = lineEdit()->isReadOnly();
    state.editable = !lineEdit()->isReadOnly();
    state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return shownText();
    }
    return QAccessibleWidget::text(kind);
}

void LineEditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    replaceText(0, characterCount(), text);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) {
        return;
    }
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        lineEdit()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const qsizetype size = characterCount();
    const auto start = int(clamped(startOffset, size));
    const auto end = int(clamped(endOffset, size));
    lineEdit()->setSelection(start, end - start);
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(int(clamped(position, characterCount())));
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString shown = shownText();
    const qsizetype start = clamped(startOffset, shown.size());
    const qsizetype end = clamped(endOffset, shown.size());
    return start < end ? shown.mid(start, end - start) : QString();
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const QString shown = shownText();
    return spanText(shown, textSpanBefore(shown, queried(offset, shown.size()), boundaryType),
                    startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const QString shown = shownText();
    return spanText(shown, textSpanAfter(shown, queried(offset, shown.size()), boundaryType),
                    startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const QString shown = shownText();
    return spanText(shown, textSpanAt(shown, queried(offset, shown.size()), boundaryType),
                    startOffset, endOffset);
}

int LineEditAccessible::characterCount() const {
    return int(shownText().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    QLineEdit* edit = lineEdit();
    const QString shown = shownText();
    const qsizetype cursor = edit->cursorPosition();
    if (offset < 0 || offset >= shown.size() || qAbs(offset - cursor) > PlacedReach) {
        return {};
    }
    // Measured from the cursor, where the box has put it, over the characters between.
    const QFontMetrics metrics(edit->font());
    const QRect cursorRect = drawnCaret();
    const qsizetype from = qMin(qsizetype(offset), cursor);
    const int between = metrics.horizontalAdvance(shown.mid(from, qAbs(offset - cursor)));
    const int left = cursorRect.center().x() + (offset < cursor ? -between : between);
    const TextSpan character = textSpanAt(shown, offset, QAccessible::CharBoundary);
    const int width =
        metrics.horizontalAdvance(shown.mid(character.start, character.end - character.start));
    const QRect rect(left, cursorRect.top(), width, cursorRect.height());
    return rect.translated(edit->mapToGlobal(QPoint(0, 0)));
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    QLineEdit* edit = lineEdit();
    const QPoint local = edit->mapFromGlobal(point);
    if (!edit->rect().contains(local)) {
        return -1;
    }
    // The caret position nearest the point, as a click puts the caret: after the character
    // under the point when the point is in its right half.
    const int nearest = caretPositionAt(local);
    if (nearest > 0) {
        const int before =
            int(textSpanAt(shownText(), nearest - 1, QAccessible::CharBoundary).start);
        const QRect character = characterRect(before);
        if (!character.isNull() && point.x() < character.left() + character.width()) {
            return before;
        }
    }
    return nearest;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run over the whole text, which is all in the box's one font and colour.
    const int size = characterCount();
    if (offset < 0 || offset > size) {
        *startOffset = *endOffset = offset < 0 ? 0 : size;
    } else {
        *startOffset = 0;
        *endOffset = size;
    }
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* edit = lineEdit();
    if (edit->isReadOnly() || edit->echoMode() != QLineEdit::Normal) {
        return;
    }
    // Through the selection, as typing would: the box's validator, limit and undo all apply.
    const qsizetype size = characterCount();
    const auto start = int(clamped(startOffset, size));
    const auto end = int(qMax(clamped(endOffset, size), qsizetype(start)));
    edit->setSelection(start, end - start);
    edit->insert(text);
}

} // namespace kokoro::toolkit
