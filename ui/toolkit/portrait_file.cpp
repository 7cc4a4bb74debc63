// Reading a picture file that the user may have replaced by anything: whole, fresh, never blocking.
#include "portrait_file.h"

#include "program_folder.h"

#include <QFile>
#include <QImageReader>
#include <QtGlobal>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kokoro::ui {

namespace {

// The BMP file header, then the start of the bitmap header, long enough for the old
// 12-byte form and for the fields of the 40-byte one that tell how much data follows.
constexpr qint64 BmpHeadSize = 34;
constexpr int BmpCoreHeaderSize = 12;
// Compression codes of the BMP header.
constexpr quint32 BmpUncompressed = 0;
constexpr quint32 BmpRle8 = 1;
constexpr quint32 BmpRle4 = 2;
constexpr quint32 BmpBitFields = 3;
constexpr quint32 BmpAlphaBitFields = 6;
// A run-length stream longer than this is not a portrait's, whatever its header claims.
constexpr qint64 MaxRunLengthBytes = qint64(256) * 1024 * 1024;

quint32 littleEndian(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uchar>(bytes[at + i]);
    }
    return value;
}

// Walks a run-length stream code by code: whole when it reaches the end-of-bitmap code
// before the file ends.
bool runLengthStreamEnds(const QByteArray& stream, bool fourBitPixels) {
    qsizetype at = 0;
    while (at + 1 < stream.size()) {
        const auto count = static_cast<uchar>(stream[at]);
        const auto code = static_cast<uchar>(stream[at + 1]);
        at += 2;
        if (count != 0) {
            continue; // a run of one colour
        }
        if (code == 1) {
            return true;
        }
        if (code == 2) {
            at += 2; // a move right and down
        } else if (code != 0) {
            // So many pixels given one by one, padded to a whole 16-bit word.
            const qsizetype bytes = fourBitPixels ? (code + 1) / 2 : code;
            at += bytes + (bytes % 2);
        }
    }
    return false;
}

// Qt's BMP reader stops without a word where the data ends early and leaves the rest of the
// picture blank: true only when the file holds all the data that its header says follows.
bool bmpDataIsWhole(QFile& file, qint64 fileSize) {
    const QByteArray head = file.peek(BmpHeadSize);
    if (head.size() < 26) {
        return false;
    }
    const qint64 offset = littleEndian(head, 10, 4);
    const quint32 headerSize = littleEndian(head, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = BmpUncompressed;
    if (headerSize == BmpCoreHeaderSize) {
        width = static_cast<qint16>(littleEndian(head, 18, 2));
        height = static_cast<qint16>(littleEndian(head, 20, 2));
        bitsPerPixel = littleEndian(head, 24, 2);
    } else {
        if (head.size() < BmpHeadSize) {
            return false;
        }
        width = static_cast<qint32>(littleEndian(head, 18, 4));
        height = static_cast<qint32>(littleEndian(head, 22, 4));
        bitsPerPixel = littleEndian(head, 28, 2);
        compression = littleEndian(head, 30, 4);
    }
    if (offset >= fileSize) {
        return false;
    }
    height = std::llabs(height);
    if (width <= 0 || height == 0 || bitsPerPixel == 0) {
        return true; // not a picture at all: Qt's reader refuses it itself
    }
    switch (compression) {
    case BmpUncompressed:
    case BmpBitFields:
    case BmpAlphaBitFields: {
        // Each row is padded to whole 32-bit words.
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        return rowBytes <= (fileSize - offset) / height;
    }
    case BmpRle8:
    case BmpRle4: {
        // A picture too large for Qt's reader is refused by it unread: no stream to walk.
        if (width * height * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024) {
            return true;
        }
        if (!file.seek(offset)) {
            return false;
        }
        const QByteArray stream = file.read(MaxRunLengthBytes);
        return runLengthStreamEnds(stream, compression == BmpRle4);
    }
    default:
        return true; // a compression that Qt's reader does not decode: it refuses the file
    }
}

std::optional<QImage> readPicture(QFile& file, qint64 fileSize) {
    if (file.peek(2) == "BM") {
        if (!bmpDataIsWhole(file, fileSize) || !file.seek(0)) {
            return std::nullopt;
        }
    }
    // Read from the open file, not through QPixmap::load, whose cache would hand back the
    // picture of an earlier read for a file of the same name, size and time.
    QImageReader reader(&file);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

std::optional<QImage> readPictureFile(const QByteArray& nativePath) {
#ifdef Q_OS_UNIX
    // Opening a FIFO would wait for a writer and reading a device may never end: look first,
    // and open without waiting in case the name has come to mean something else meanwhile.
    struct stat named {};
    if (::stat(nativePath.constData(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return std::nullopt;
    }
    const int descriptor =
        ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return std::nullopt;
    }
    return readPicture(file, opened.st_size);
#else
    QFile file(fileNameFromNative(nativePath));
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
        return std::nullopt;
    }
    return readPicture(file, file.size());
#endif
}

} // namespace kokoro::ui
