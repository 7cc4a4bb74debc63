// An option of an option group, which the arrow keys move through as the platform's groups do.
#pragma once

#include <QRadioButton>

namespace kokoro::toolkit {

// Up and Left select the previous option of the group, Down and Right the next, wrapping at
// the group's ends; the focus goes with the selection. Qt moves by the options' positions on
// the screen instead: Left and Right then find nothing in a column of options, and in a
// column of unequal widths Right may jump past the next option. Enter is always the window's.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent*) override;
};

} // namespace kokoro::toolkit
