// The design's two fonts, by the names the windows ask for them by.
#pragma once

namespace kokoro::ui {

// The program's two fonts, asked for by these names; setUpApplication() maps them onto the
// fonts that the system has.
inline constexpr const char* Mincho = "ＭＳ Ｐ明朝";
inline constexpr const char* Gothic = "ＭＳ Ｐゴシック";

} // namespace kokoro::ui
