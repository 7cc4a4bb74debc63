// What the platform needs done once the application exists and before any window is made.
#pragma once

namespace kokoro::toolkit {

// On the desktop nothing: the system has the fonts and the input methods.
void preparePlatform();

} // namespace kokoro::toolkit
