// A one-line box for a name that leaves Enter to the input method while a text is composed.
#pragma once

#include <QLineEdit>

namespace kokoro::ui {

// Enter that confirms a conversion, and Esc that withdraws it, belong to the input method:
// while the box shows a composed text that is not yet committed, these keys go no further
// than the box, so neither the window's default and cancel buttons nor a shortcut sees them.
// Without a composition the box passes them on as a plain line edit does.
class NameBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    // True while the input method shows a text that it has not committed yet.
    bool composing_ = false;
};

} // namespace kokoro::ui
