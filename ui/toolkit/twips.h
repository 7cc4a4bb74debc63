// Geometry in twips, as the windows' tables give it, and in the pixels of the screen.
#pragma once

#include "design_rows.h"

#include <QRect>

namespace kokoro::toolkit {

// Geometry in the windows' tables is in twips, 1440 to the logical inch; at the usual 96
// logical dots an inch, 15 twips make one pixel.
using design::TwipsPerInch;
// The logical dots an inch of the screen, which sizes the fonts in points: the windows'
// pixels are this many to the inch, so that their sizes grow with their text.
double logicalDotsPerInch();
int pixels(int twips);

// A control's place in its window or frame, in twips, as the tables give it.
using design::TwipsRect;
QRect twipsRect(const TwipsRect&);

} // namespace kokoro::toolkit
