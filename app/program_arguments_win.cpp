// The program's arguments on Windows: split from the command line in wide characters, as
// Windows' own programs split it.
#include "program_arguments.h"

#include <QString>

#include <windows.h>

#include <shellapi.h>

namespace kokoro::app {

QStringList programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (wide == nullptr) {
        for (int i = 0; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
        }
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments << QString::fromWCharArray(wide[i]);
    }
    LocalFree(wide);
    return arguments;
}

} // namespace kokoro::app
