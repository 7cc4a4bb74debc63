// The standard streams and the write signals, made safe for the program: a warning or a failed
// write never ends, blocks or corrupts it; and where the command line's answer is shown.
#pragma once

#include <string_view>

namespace kokoro::app {

// Opens /dev/null on each of stdin, stdout and stderr that the program was started without,
// before anything else is opened: a file or a window-system connection that took the number 2
// would otherwise receive every warning. Call first thing in main().
void reopenMissingStandardStreams();

// A write into a pipe whose reader has gone fails with EPIPE, and a write past the file size
// limit (ulimit -f) with EFBIG, for the caller to report, instead of killing the program.
void ignoreSignalsOfFailedWrites();

// Writes the text to stderr only as far as stderr takes it at once; the rest is dropped, and
// so is the whole text when stderr is broken or closed.
void writeToStderrWithoutWaiting(std::string_view text);

// Sends Qt's messages, in Qt's own format, through writeToStderrWithoutWaiting.
void writeMessagesWithoutWaiting();

// What the command line answers: the text asked for (--help, --version), or why the command
// line was refused.
enum class Answer { Asked, Refused };

// Shows the command line's answer, UTF-8 text, to the user who typed the command: the text asked
// for on stdout, written whole or failing; a refusal on stderr, without waiting. On Windows a
// program with windows is started without either where nothing was redirected: the answer goes
// to the console of the command prompt it was started from, and without one into a message
// box. Returns whether the answer was shown whole.
bool showAnswer(std::string_view text, Answer);

} // namespace kokoro::app
