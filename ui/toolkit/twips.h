// Geometry in twips, as the windows' tables give it, and in the pixels of the screen.
#pragma once

#include <QRect>

namespace kokoro::ui {

// Geometry in the windows' tables is in twips; 15 twips make one device-independent pixel.
constexpr int TwipsPerPixel = 15;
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
