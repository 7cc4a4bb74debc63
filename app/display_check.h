// Whether the window system that Qt is to open the windows on answers, asked before Qt tries.
#pragma once

#include <string>

namespace kokoro::app {

// Qt aborts the program, with a core dump, when its platform cannot connect: this tries the
// connections that Qt would try, in the same way, and says why none answers. Empty when one
// answers, or when a platform that needs no display server is chosen.
std::string missingDisplay();

} // namespace kokoro::app
