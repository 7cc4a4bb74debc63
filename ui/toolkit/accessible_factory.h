// Chooses what a screen reader is given for each kind of widget that Qt's own reading misserves.
#pragma once

namespace kokoro::toolkit {

// From this call on, a name box is read through NameBoxAccessible and any other line edit, a
// file dialog's file name among them, through LineEditAccessible; every other widget as Qt
// reads it. Qt keeps the first reading it makes of a widget: call once at start, before any
// widget is made.
void installAccessibleFactory();

} // namespace kokoro::toolkit
