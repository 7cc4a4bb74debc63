// A window's picture at its true size, drawn by one function for the screen, files and paper.
#include "window_picture.h"

#include "toolkit.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace kokoro::ui {

namespace {

constexpr double MetresPerInch = 0.0254;

} // namespace

QColor windowBackground(const QWidget* window) {
    return window->palette().color(window->backgroundRole());
}

void drawWindowPicture(QPainter& painter, QWidget* window, const QWidget* leftOut) {
    const QPaintDevice* device = painter.device();
    painter.save();
    // Drawn into the device rather than copied from the screen, text and edges stay sharp.
    const double windowDotsPerInch = logicalDotsPerInch();
    painter.scale(device->logicalDpiX() / windowDotsPerInch,
                  device->logicalDpiY() / windowDotsPerInch);
    // A control that reaches past the window's edge is cut there, as on the screen.
    painter.setClipRect(window->rect(), Qt::IntersectClip);
    window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Children in their stacking order, from the back to the front, each with its own children.
    for (QObject* object : window->children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control || control == leftOut || control->isWindow() || control->isHidden()) {
            continue;
        }
        control->render(&painter, control->pos(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.restore();
}

QImage windowPicture(QWidget* window, double dotsPerInch, const QWidget* leftOut) {
    const double scale = dotsPerInch / logicalDotsPerInch();
    const QSize size(static_cast<int>(std::lround(window->width() * scale)),
                     static_cast<int>(std::lround(window->height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / MetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // The last row and column that the window covers only in part take its colour, not white.
    image.fill(windowBackground(window));
    QPainter painter(&image);
    drawWindowPicture(painter, window, leftOut);
    return image;
}

} // namespace kokoro::ui
