// A window's picture at its true size, drawn by one function for the screen, files and paper.
#include "window_picture.h"

#include "twips.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace kokoro::toolkit {

namespace {

constexpr double MetresPerInch = 0.0254;

// A control paints its ground only where it does so on the screen: a transparent label over
// a large portrait lets the portrait show through, as on the screen.
QWidget::RenderFlags renderFlags(const QWidget* control) {
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (control->autoFillBackground()) {
        flags |= QWidget::DrawWindowBackground;
    }
    return flags;
}

// A picture box whose picture reaches past the window's edge. A PDF or a printer would be
// handed the whole picture, however little of it shows: a 5600-pixel portrait made a PDF of
// 34 MB and a print job of hundreds.
bool showsPartOfItsPicture(const QWidget* control, const QWidget* window) {
    const auto* box = qobject_cast<const QLabel*>(control);
    return box && !box->pixmap().isNull() && !window->rect().contains(box->geometry());
}

// Draws only the part of the control that the window shows, as the screen shows it, at the
// window's pixel ratio.
void drawShownPart(QPainter& painter, QWidget* control, const QWidget* window) {
    const QRect shown = control->geometry() & window->rect();
    if (shown.isEmpty()) {
        return;
    }
    const qreal ratio = qMax<qreal>(1, window->devicePixelRatioF());
    QImage part((QSizeF(shown.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(ratio);
    part.fill(Qt::transparent);
    control->render(&part, QPoint(), QRegion(shown.translated(-control->pos())),
                    renderFlags(control));
    painter.drawImage(QRectF(shown), part);
}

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
        if (showsPartOfItsPicture(control, window)) {
            drawShownPart(painter, control, window);
            continue;
        }
        control->render(&painter, control->pos(), QRegion(), renderFlags(control));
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

} // namespace kokoro::toolkit
