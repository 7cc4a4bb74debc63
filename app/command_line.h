// The program's command line: --help and --version, read before any display is looked for.
#pragma once

#include <optional>
#include <string>

namespace kokoro::app {

// Answers --help (-h) and --version (-v) on stdout, and an option or argument that the program
// does not take on stderr (on Windows where there are none, as showAnswer tells); then returns the
// status to end with: 0, or 2 for a wrong command line. With no argument it returns nothing, and
// the program opens its windows.
std::optional<int> answerCommandLine(int argc, char** argv);

// The command that starts this program again from the same shell, the same folder and PATH:
// its name as typed when the shell found it on the PATH, else its absolute path; quoted for
// the shell where it needs to be.
std::string commandToStartAgain(const char* argv0);

} // namespace kokoro::app
