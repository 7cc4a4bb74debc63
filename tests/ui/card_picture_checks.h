// Pixel checks shared by the tests of the card's pictures: the clipboard, files and pages.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>

// A rectangle of the card window at the picture's scale.
inline QRect scaledRect(const QRect& windowArea, double scale) {
    return QRect(static_cast<int>(std::floor(windowArea.left() * scale)),
                 static_cast<int>(std::floor(windowArea.top() * scale)),
                 static_cast<int>(std::floor(windowArea.width() * scale)),
                 static_cast<int>(std::floor(windowArea.height() * scale)));
}

// How many pixels of the area lie near the colour.
inline int pixelsNear(const QImage& picture, const QRect& area, QColor colour, int tolerance = 40) {
    int count = 0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            count += qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green()) +
                         qAbs(seen.blue() - colour.blue()) <
                     tolerance;
        }
    }
    return count;
}

// The share of the area's pixels that are black or nearly so.
inline double blackShare(const QImage& picture, const QRect& area) {
    const QRect inside = area & picture.rect();
    if (inside.isEmpty()) {
        return 0;
    }
    return pixelsNear(picture, inside, Qt::black) / double(inside.width() * inside.height());
}

// How many pixels of the area are light: text on the black card.
inline int lightPixels(const QImage& picture, const QRect& area) {
    int count = 0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += qGray(picture.pixel(x, y)) > 150;
        }
    }
    return count;
}
