// The program's arguments as the user typed them.
#pragma once

#include <QStringList>

namespace kokoro::app {

// The arguments of main(), the program's name first, in the characters the user typed: on
// Windows main() gets them in the system's code page, which cannot hold every character, so
// they are read again from the command line itself.
QStringList programArguments(int argc, char** argv);

} // namespace kokoro::app
