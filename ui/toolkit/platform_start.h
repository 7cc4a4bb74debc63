// What the platform needs done once the application exists and before any window is made.
#pragma once

namespace kokoro::ui {

// On the desktop nothing: the system has the fonts and the input methods. In the browser the
// fonts that the page fetched are registered, and the page's text element hands what an input
// method composes and commits to the box that has the focus.
void preparePlatform();

} // namespace kokoro::ui
