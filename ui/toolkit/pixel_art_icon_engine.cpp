// An icon of pixel art that keeps its pixels square and its colours exact at any size.
#include "pixel_art_icon_engine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace kokoro::toolkit {

PixelArtIconEngine::PixelArtIconEngine(const QList<QPixmap>& pictures) {
    for (const QPixmap& picture : pictures) {
        if (!picture.isNull()) {
            pictures_.append(picture);
        }
    }
    std::sort(pictures_.begin(), pictures_.end(), [](const QPixmap& a, const QPixmap& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
}

QPixmap PixelArtIconEngine::pictureFor(const QSize& size) const {
    if (pictures_.isEmpty()) {
        return {};
    }
    QPixmap chosen = pictures_.first();
    for (const QPixmap& picture : pictures_) {
        if (picture.width() <= size.width() && picture.height() <= size.height()) {
            chosen = picture;
        }
    }
    return chosen;
}

QPixmap PixelArtIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    const QPixmap picture = pictureFor(size);
    if (picture.isNull() || size.isEmpty()) {
        return {};
    }
    // Enlarged, each pixel becomes a sharp block; made smaller, the picture is averaged, since
    // dropping every other pixel could drop a one-pixel line such as the face's dividing line.
    const bool enlarging = size.width() > picture.width() || size.height() > picture.height();
    QPixmap shown = picture.size() == size ? picture
                                           : picture.scaled(size, Qt::KeepAspectRatio,
                                                            enlarging ? Qt::FastTransformation
                                                                      : Qt::SmoothTransformation);
    if (mode != QIcon::Normal) {
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, shown, &option);
        if (!generated.isNull()) {
            shown = generated;
        }
    }
    return shown;
}

QPixmap PixelArtIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale) {
    // QIcon asks for the size in device pixels already, with the ratio they are for.
    QPixmap shown = pixmap(size, mode, state);
    shown.setDevicePixelRatio(scale);
    return shown;
}

void PixelArtIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    // The picture for the rectangle's size in device pixels, drawn there pixel for pixel.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap shown = scaledPixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state, ratio);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(rect, shown);
    painter->restore();
}

QSize PixelArtIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QList<QSize> PixelArtIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const QPixmap& picture : pictures_) {
        sizes.append(picture.size());
    }
    return sizes;
}

bool PixelArtIconEngine::isNull() {
    return pictures_.isEmpty();
}

QString PixelArtIconEngine::key() const {
    return QStringLiteral("kokoro-pixel-art");
}

QIconEngine* PixelArtIconEngine::clone() const {
    return new PixelArtIconEngine(pictures_);
}

} // namespace kokoro::toolkit
