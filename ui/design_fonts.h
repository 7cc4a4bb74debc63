// The design's two fonts, by the names the windows ask for them by.
#pragma once

#include "design_rows.h"

namespace kokoro::ui {

// The program's two fonts, asked for by these names; setUpApplication() maps them onto the
// fonts that the system has.
using design::Gothic;
using design::Mincho;

} // namespace kokoro::ui
