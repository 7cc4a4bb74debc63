// The program's entry: makes the input window and runs the event loop until the program ends.
#include "application.h"
#include "program.h"

#include <cstdio>
#include <cstdlib>

namespace {

#ifndef Q_OS_WIN
// Without a display Qt would abort with a long message; say it in one line, with the way out.
bool hasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
    // Windows always has its desktop, and names no display in the environment.
    if (!hasDisplay()) {
        std::fputs("kokoromitoosu: no display to open its windows on (DISPLAY is not set); "
                   "to run it under a virtual display: xvfb-run -a kokoromitoosu\n",
                   stderr);
        return 2;
    }
#endif
    kokoro::ui::Application application(argc, argv);
    kokoro::RandomSource source;
    kokoro::ui::Program program(source);
    QObject::connect(&program, &kokoro::ui::Program::ended, &application,
                     [] { QCoreApplication::exit(0); });
    program.start();
    return application.exec();
}
