// The command buttons of the tables, in the graphical style that shows their colour.
#pragma once

#include "fonts.h"
#include "twips.h"

#include <QPushButton>

namespace kokoro::toolkit {

// A command button in the graphical style: its background colour shows, and a caption too
// wide for one line wraps, as on a narrow, tall button.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A command button of the tables; an "&" in its caption marks the access key. A screen
// reader reads the caption, or the spoken name where the caption is only decoration.
using design::ButtonRow;
QPushButton* addButton(QWidget* parent, const ButtonRow&);

} // namespace kokoro::toolkit
