// Geometry in twips, as the windows' tables give it, and in the pixels of the screen.
#include "twips.h"

#include <cmath>

namespace kokoro::ui {

int pixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(TwipsPerPixel)));
}

QRect twipsRect(const TwipsRect& place) {
    return QRect(pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height));
}

} // namespace kokoro::ui
