// The yardstick for the program's start-up: a bare Qt Widgets window as large as the input window.
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// The input window's client area, 5385 by 4065 twips at 15 twips a pixel, and its colour.
constexpr int ClientWidth = 359;
constexpr int ClientHeight = 271;
constexpr QRgb Cream = qRgb(255, 255, 192);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
    window.show();
    return application.exec();
}
