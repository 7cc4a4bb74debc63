// Where the program's start-up time goes, step by step, timed inside it.
//
// kokoro_startup_steps
//
// Runs the steps of app/main.cpp one by one with a clock between them, until the input window's
// first paint has been flushed, and prints one line of milliseconds per step:
//   step="NAME" ms=…
// The first step, "before main", is the dynamic loader's and the static initialisers' time: it
// runs from KOKORO_LAUNCH_NS (the wall clock in nanoseconds, taken just before the exec) to main.
// The bare window prints the same steps of its own with KOKORO_STARTUP_STEPS=1.
#include "application.h"
#include "display_check.h"
#include "program.h"
#include "random_source.h"
#include "startup_clock.h"

#include <QFontDatabase>

#include <string>

using namespace kokoro::bench;

int main(int argc, char** argv) {
    const WallClock::time_point entered = WallClock::now();
    Steps steps;
    beforeMain(entered);
    const std::string missing = kokoro::app::missingDisplay();
    if (!missing.empty()) {
        std::fprintf(stderr, "kokoro_startup_steps: no display (%s)\n", missing.c_str());
        return 2;
    }
    steps.mark("display check");
    // kokoro::ui::Application's constructor, step by step.
    QApplication application(argc, argv);
    steps.mark("QApplication");
    QApplication::setWindowIcon(kokoro::ui::programIcon());
    steps.mark("program icon");
    kokoro::ui::setUpApplication();
    steps.mark("fonts' substitutes, Fusion style, default font, Qt's translation");
    QFontDatabase::families(QFontDatabase::Japanese);
    steps.mark("check for a Japanese font (fontconfig's font list)");
    kokoro::engine::RandomSource source;
    kokoro::ui::Program program(source);
    steps.mark("input window made");
    FirstPaint painted(program.inputWindow());
    program.start();
    steps.mark("shown");
    QApplication::exec();
    steps.mark("first paint");
    return 0;
}
