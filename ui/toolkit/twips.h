// Geometry in twips, as the windows' tables give it, and in the pixels of the screen.
#pragma once

#include <QRect>

namespace kokoro::ui {

// Geometry in the windows' tables is in twips, 1440 to the logical inch; at the usual 96
// logical dots an inch, 15 twips make one pixel.
constexpr int TwipsPerInch = 1440;
// The logical dots an inch of the screen, which sizes the fonts in points: the windows'
// pixels are this many to the inch, so that their sizes grow with their text.
double logicalDotsPerInch();
int pixels(int twips);

// A control's place in its window or frame, in twips, as the tables give it.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
QRect twipsRect(const TwipsRect&);

} // namespace kokoro::ui
