// Pictures in the windows: pixel-art icons, and the pictures of image boxes.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QStringList>

namespace kokoro::toolkit {

// A window icon of pixel art from its pictures (resource paths), each drawn for its own size;
// a larger size is enlarged by nearest neighbour, never smoothed.
QIcon pixelArtIcon(const QStringList& pictures);

// Loads a picture of the program's own resources into an image box, which takes the picture's
// size plus its border. False when it cannot be read; the box then keeps its picture.
bool loadPicture(QLabel* imageBox, const QString& resourcePath);

// The same for a picture file named by its bytes, read afresh and whole, or not at all.
bool loadPictureFile(QLabel* imageBox, const QByteArray& nativePath);

} // namespace kokoro::toolkit
