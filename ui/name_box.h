// A one-line box for a name that leaves Enter to the input method while a text is composed.
#pragma once

#include <QLineEdit>

namespace kokoro::ui {

// Enter that confirms a conversion, and Esc that withdraws it, belong to the input method:
// while the box shows a composed text that is not yet committed, these keys go no further
// than the box, so neither the window's default and cancel buttons nor a shortcut sees them.
// Without a composition the box passes them on as a plain line edit does.
//
// A name has no length limit, and a line edit measures its whole text each time it paints: at
// a mebibyte a quarter of a second. While a box whose text is that long has the focus, its
// cursor stands still instead of blinking, so that the idle program does not repaint it twice
// a second; the platform's blinking returns when the box loses the focus or the text shortens.
class NameBox : public QLineEdit {
    Q_OBJECT
public:
    NameBox(const QString& text, QWidget* parent);
    ~NameBox() override;
    NameBox(const NameBox&) = delete;
    NameBox& operator=(const NameBox&) = delete;

    // A text longer than this keeps the cursor still while the box has the focus.
    static constexpr qsizetype SteadyCursorLength = 65536;

protected:
    bool event(QEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void updateCursorBlinking();

    // True while the input method shows a text that it has not committed yet.
    bool composing_ = false;
    // True while this box has stopped the cursor's blinking; the platform's flash time then.
    bool steadyCursor_ = false;
    int platformFlashTime_ = 0;
};

} // namespace kokoro::ui
