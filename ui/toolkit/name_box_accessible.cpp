// What a screen reader reads in a name box: a line edit that may draw only a piece of its text.
#include "name_box_accessible.h"

namespace kokoro::toolkit {

NameBoxAccessible::NameBoxAccessible(NameBox* box) : LineEditAccessible(box) {}

NameBox* NameBoxAccessible::box() const {
    return static_cast<NameBox*>(widget());
}

QRect NameBoxAccessible::drawnCaret() const {
    return box()->drawnCursorRect();
}

int NameBoxAccessible::caretPositionAt(const QPoint& point) const {
    return int(box()->characterAt(point));
}

} // namespace kokoro::toolkit
