// The program's arguments on Unix: main()'s, in the locale's encoding.
#include "program_arguments.h"

#include <QString>

namespace kokoro::app {

QStringList programArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

} // namespace kokoro::app
