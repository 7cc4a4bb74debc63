// Tells a screen reader where the focus is once a menu gives it back.
#pragma once

namespace kokoro::toolkit {

// Qt tells a screen reader of each move of the focus between widgets and windows, and of the
// items of a menu as it opens, but not of the widget that a closing menu gives the focus back
// to, since that widget held the focus all along. A screen reader then still stands on the
// menu's item that is gone: it says nothing as the menu closes, and its review of the window
// finds nothing more to read. From this call on, that widget is announced as focused again,
// as a move of the focus within a window is. (A closing dialog needs nothing: the window it
// returns to becomes active again, which Qt tells.) Call once the application exists; calling
// again does nothing.
void announceReturnedFocus();

} // namespace kokoro::toolkit
