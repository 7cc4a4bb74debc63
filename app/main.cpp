// The program's entry: makes the input window and runs the event loop until the program ends.
#include "application.h"
#include "command_line.h"
#include "program.h"
#include "random_source.h"
#include "standard_streams.h"

#include <optional>

#ifdef KOKORO_CHECKS_DISPLAY
#include "display_check.h"

#include <string>
#endif

int main(int argc, char** argv) {
    kokoro::app::reopenMissingStandardStreams();
    kokoro::app::ignoreSignalsOfFailedWrites();
    kokoro::app::writeMessagesWithoutWaiting();
    if (const std::optional<int> status = kokoro::app::answerCommandLine(argc, argv)) {
        return *status;
    }
#ifdef KOKORO_CHECKS_DISPLAY
    // Without a display Qt would abort with a long message; say it in one line, with the way out.
    const std::string missing = kokoro::app::missingDisplay();
    if (!missing.empty()) {
        kokoro::app::writeToStderrWithoutWaiting(
            "kokoromitoosu: no display to open its windows on (" + missing +
            "); to run it under a virtual display (package xvfb): xvfb-run -a " +
            kokoro::app::commandToStartAgain(argv[0]) + "\n");
        return 2;
    }
#endif
    kokoro::ui::Application application(argc, argv);
    kokoro::engine::RandomSource source;
    kokoro::ui::Program program(source);
    QObject::connect(&program, &kokoro::ui::Program::ended, &application,
                     [] { QCoreApplication::exit(0); });
    program.start();
    return application.exec();
}
