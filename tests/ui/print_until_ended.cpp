// A program that prints a window as the card does and runs until it is ended: the printing
// tests end it with a signal while the print is followed. It says on its standard output when
// the printer has the window, when the print ends and when the program closes down.
#include "application.h"
#include "printing.h"

#include <QWidget>

#include <cstdio>

namespace {

void say(const char* what) {
    std::puts(what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    kokoro::ui::Application application(argc, argv);
    QWidget window;
    window.resize(100, 50);
    auto* print = new kokoro::ui::WindowPrint(&window, kokoro::ui::defaultPrinterJob);
    QObject::connect(print, &kokoro::ui::WindowPrint::handedOver, [] { say("handed over"); });
    QObject::connect(print, &kokoro::ui::WindowPrint::finished, [] { say("finished"); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { say("about to quit"); });
    print->start();
    return QApplication::exec();
}
