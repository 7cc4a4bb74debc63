// The yardstick for the program's start-up: a bare Qt Widgets window as large as the input
// window, with one Japanese label. With KOKORO_STARTUP_STEPS=1 it times its steps until its first
// paint, as kokoro_startup_steps does the program's, and ends.
#include "startup_clock.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <optional>

namespace {

// The input window's client area, 5385 by 4065 twips at 15 twips a pixel, and its colour.
constexpr int ClientWidth = 359;
constexpr int ClientHeight = 271;
constexpr QRgb Cream = qRgb(255, 255, 192);

} // namespace

int main(int argc, char** argv) {
    using namespace kokoro::bench;
    const WallClock::time_point entered = WallClock::now();
    std::optional<Steps> steps;
    if (qEnvironmentVariableIsSet("KOKORO_STARTUP_STEPS")) {
        steps.emplace();
        beforeMain(entered);
    }
    QApplication application(argc, argv);
    if (steps) {
        steps->mark("QApplication");
    }
    // The same kind of window as the input window, so that its frame is the same size.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(ClientWidth, ClientHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Cream));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // Japanese text at all: fontconfig, a CJK font, HarfBuzz and FreeType, as the program has.
    QLabel label(QStringLiteral("名前を入力してください"), &window);
    label.move(16, 16);
    std::optional<FirstPaint> painted;
    if (steps) {
        steps->mark("window made");
        painted.emplace(&window);
    }
    window.show();
    if (steps) {
        steps->mark("shown");
    }
    const int status = application.exec();
    if (steps) {
        steps->mark("first paint");
    }
    return status;
}
