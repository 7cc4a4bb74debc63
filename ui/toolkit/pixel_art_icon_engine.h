// An icon of pixel art that keeps its pixels square and its colours exact at any size.
#pragma once

#include <QIconEngine>
#include <QList>
#include <QPixmap>

namespace kokoro::toolkit {

// Qt enlarges an icon's pictures smoothly, which blurs pixel art on a screen scaled 1.5 or 2
// times. This engine enlarges them by nearest neighbour instead: each pixel becomes a block,
// and a picture of 12 colours keeps exactly those 12.
class PixelArtIconEngine : public QIconEngine {
public:
    // The pictures of the icon, each drawn for its own size.
    explicit PixelArtIconEngine(const QList<QPixmap>& pictures);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The picture to enlarge for a size: the largest that fits in it, else the smallest.
    QPixmap pictureFor(const QSize& size) const;

    QList<QPixmap> pictures_;
};

} // namespace kokoro::toolkit
