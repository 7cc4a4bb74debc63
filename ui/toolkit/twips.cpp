// Geometry in twips, as the windows' tables give it, and in the pixels of the screen.
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace kokoro::toolkit {

double logicalDotsPerInch() {
    // Rounded as Qt rounds it for fonts, so that text and geometry scale alike.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}

int pixels(int twips) {
    return static_cast<int>(std::lround(twips * logicalDotsPerInch() / TwipsPerInch));
}

QRect twipsRect(const TwipsRect& place) {
    return QRect(pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height));
}

} // namespace kokoro::toolkit
