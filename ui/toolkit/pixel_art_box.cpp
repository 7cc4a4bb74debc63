// An image box for pixel art: its picture enlarged by nearest neighbour on a scaled screen.
#include "pixel_art_box.h"

#include <QPainter>
#include <QStyle>

namespace kokoro::toolkit {

void PixelArtBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        return;
    }
    // The painter may scale by the screen's ratio or a picture's resolution; a pixel of the
    // picture stays one colour however far it is enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = QStyle::alignedRect(
        layoutDirection(), alignment(), picture.deviceIndependentSize().toSize(), contentsRect());
    painter.drawPixmap(area, picture);
}

} // namespace kokoro::toolkit
