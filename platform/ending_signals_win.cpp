// The signals that ask the program to end: Windows sends a window program none of them.
#include "ending_signals.h"

namespace kokoro::platform {

void endOnSignals(std::chrono::seconds) {}

} // namespace kokoro::platform
