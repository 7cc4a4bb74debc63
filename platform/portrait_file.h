// Reading a picture file that the user may have replaced by anything: whole, fresh, never blocking.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kokoro::platform {

// Reads the picture in the file named by these bytes, as the system names it. Only a regular
// file is read, and it is opened so that nothing can make the read wait (a FIFO, a device);
// the file is read afresh every time, nothing being kept from an earlier read. None when the
// file is missing, not a regular file, not a picture, or a picture whose data stops short.
std::optional<QImage> readPictureFile(const QByteArray& nativePath);

} // namespace kokoro::platform
