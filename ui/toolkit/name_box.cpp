// A one-line box for a name that leaves Enter to the input method while a text is composed.
#include "name_box.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyleHints>

namespace kokoro::ui {

namespace {

// Enter confirms a conversion and Esc withdraws it; neither is meant for the window then.
bool endsConversion(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

NameBox::NameBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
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

} // namespace kokoro::ui
