// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT), turned into an orderly end.
#pragma once

#include <chrono>

namespace kokoro::platform {

// From now on SIGTERM, SIGHUP and SIGINT end the application's event loops, as
// QCoreApplication::exit with the status that a shell gives a program ended by that signal
// (128 and its number: 143, 129, 130), so that the program closes down as it does when the
// user ends it: aboutToQuit is emitted and the destructors run. Should closing down take
// longer than bound, or the event loop not take the signal within 5 seconds (or bound, if
// shorter), stuck in a call that does not end, the program is ended then, with the same
// status. A signal that the program was started with ignored stays ignored. The first signal
// decides; later ones change nothing. Call once the application exists. Windows has no such
// signals: nothing changes there.
void endOnSignals(std::chrono::seconds bound);

} // namespace kokoro::platform
