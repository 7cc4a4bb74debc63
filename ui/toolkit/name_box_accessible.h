// What a screen reader reads in a name box: a line edit that may draw only a piece of its text.
#pragma once

#include "line_edit_accessible.h"
#include "name_box.h"

namespace kokoro::toolkit {

// A line edit's reading, with the caret and the characters where the box itself draws them:
// a box with a long name paints the piece around its caret, not the line edit's own layout.
class NameBoxAccessible : public LineEditAccessible {
public:
    explicit NameBoxAccessible(NameBox* box);

protected:
    QRect drawnCaret() const override;
    int caretPositionAt(const QPoint& point) const override;

private:
    NameBox* box() const;
};

} // namespace kokoro::toolkit
