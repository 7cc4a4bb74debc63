// Pictures in the windows: pixel-art icons, and the pictures of image boxes.
#include "pictures.h"

#include "pixel_art_icon_engine.h"
#include "portrait_file.h"
#include "twips.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <optional>

namespace kokoro::toolkit {

namespace {

// A picture of the resources, read in the format its suffix names (XPM, which Qt reads itself):
// told not to guess, Qt's reader does not load every image plugin to ask each whether it reads
// the picture's format, as it does before it tries its own readers.
QPixmap resourcePicture(const QString& resourcePath) {
    QImageReader reader(resourcePath, QFileInfo(resourcePath).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon pixelArtIcon(const QStringList& pictures) {
    QList<QPixmap> loaded;
    for (const QString& picture : pictures) {
        loaded.append(resourcePicture(picture));
    }
    return QIcon(new PixelArtIconEngine(loaded));
}

namespace {

void showPicture(QLabel* imageBox, QPixmap picture) {
    // A bitmap's pixel is a window pixel at 96 dots an inch: where the windows' pixels are
    // finer, the picture grows with them, as the box around it does.
    constexpr double BitmapDotsPerInch = 96.0;
    picture.setDevicePixelRatio(BitmapDotsPerInch / logicalDotsPerInch());
    imageBox->setPixmap(picture);
    const int border = 2 * imageBox->frameWidth();
    imageBox->resize(picture.deviceIndependentSize().toSize() + QSize(border, border));
}

} // namespace

bool loadPicture(QLabel* imageBox, const QString& resourcePath) {
    const QPixmap picture = resourcePicture(resourcePath);
    if (picture.isNull()) {
        return false;
    }
    showPicture(imageBox, picture);
    return true;
}

bool loadPictureFile(QLabel* imageBox, const QByteArray& nativePath) {
    const std::optional<QImage> picture = kokoro::platform::readPictureFile(nativePath);
    if (!picture) {
        return false;
    }
    showPicture(imageBox, QPixmap::fromImage(*picture));
    return true;
}

} // namespace kokoro::toolkit
