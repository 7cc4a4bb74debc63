// Colours of texts and grounds: fixed ones, and the platform's where they read on a fixed ground.
#pragma once

#include "design_rows.h"

#include <QColor>

class QWidget;

namespace kokoro::toolkit {

// A label colour that leaves the text in the platform's colour.
inline constexpr QRgb PlatformColour = design::PlatformColour;

// How well two colours stand apart, by their relative luminance: from 1 (alike) to 21 (black
// on white).
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast at which a text reads on its ground.
inline constexpr double ReadableContrast = 4.5;

// The colour of a text that the tables draw in the platform's colour on a ground that they
// fix: the platform's own where it reads on that ground, else black. A dark theme's light
// text would vanish on the windows' pale grounds.
QColor platformTextOn(QRgb ground);

// Gives a control on a fixed ground, and the controls inside it, text in platformTextOn(ground)
// and option indicators that show on it; the window recomputes them whenever the platform's
// palette changes. Boxes for typing keep the platform's own ground and text together.
void followPlatformText(QWidget* control, QRgb ground);

// Gives every control under a window that follows the platform's text its colours anew, as
// after a change of the platform's palette.
void refollowPlatformText(QWidget* window);

// Sets a widget's background colour and makes it paint it.
void setBackground(QWidget*, QRgb colour);

} // namespace kokoro::toolkit
