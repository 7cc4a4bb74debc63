// The frame and caption bar drawn around every window where the page draws them itself.
#pragma once

namespace kokoro::design {

// In pixels at 96 dots an inch: the frame on each side, and the caption bar's height.
inline constexpr int WindowFramePixels = 2;
inline constexpr int CaptionBarPixels = 22;

} // namespace kokoro::design
