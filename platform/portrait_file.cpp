// Reading a picture file that the user may have replaced by anything: whole, fresh, never blocking.
#include "portrait_file.h"

#include "file_system.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <array>
#include <cstdlib>

namespace kokoro::platform {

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
// A compressed stream longer than this is not a portrait's, whatever its header claims.
constexpr qint64 MaxStreamBytes = qint64(256) * 1024 * 1024;

// The start of a BMP file: its file header and the first fields of its picture header, which
// are little-endian, of 16 or 32 bits.
using BmpHead = std::array<char, static_cast<std::size_t>(BmpHeadSize)>;
quint16 word(const BmpHead& head, int position) {
    return qFromLittleEndian<quint16>(head.data() + position);
}
quint32 doubleWord(const BmpHead& head, int position) {
    return qFromLittleEndian<quint32>(head.data() + position);
}

// Walks a run-length stream code by code: whole when it reaches the end-of-bitmap code
// before the file ends.
bool runLengthStreamEnds(const QByteArray& stream, bool fourBitPixels) {
    qsizetype position = 0;
    while (position + 1 < stream.size()) {
        const auto count = static_cast<uchar>(stream[position]);
        const auto code = static_cast<uchar>(stream[position + 1]);
        position += 2;
        if (count != 0) {
            continue; // a run of one colour
        }
        if (code == 1) {
            return true;
        }
        if (code == 2) {
            position += 2; // a move right and down
        } else if (code != 0) {
            // So many pixels given one by one, padded to a whole 16-bit word.
            const qsizetype bytes = fourBitPixels ? (code + 1) / 2 : code;
            position += bytes + (bytes % 2);
        }
    }
    return false;
}

// Qt's BMP reader stops without a word where the data ends early and leaves the rest of the
// picture blank: true only when the file holds all the data that its header says follows.
bool bmpDataIsWhole(QFile& file, qint64 fileSize) {
    BmpHead head{};
    const qint64 headSize = file.peek(head.data(), BmpHeadSize);
    if (headSize < 26) {
        return false;
    }
    const qint64 offset = doubleWord(head, 10);
    const quint32 headerSize = doubleWord(head, 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = BmpUncompressed;
    if (headerSize == BmpCoreHeaderSize) {
        width = static_cast<qint16>(word(head, 18));
        height = static_cast<qint16>(word(head, 20));
        bitsPerPixel = word(head, 24);
    } else {
        if (headSize < BmpHeadSize) {
            return false;
        }
        width = static_cast<qint32>(doubleWord(head, 18));
        height = static_cast<qint32>(doubleWord(head, 22));
        bitsPerPixel = word(head, 28);
        compression = doubleWord(head, 30);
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
        const QByteArray stream = file.read(MaxStreamBytes);
        return runLengthStreamEnds(stream, compression == BmpRle4);
    }
    default:
        return true; // a compression that Qt's reader does not decode: it refuses the file
    }
}

// Skips a GIF's chain of data sub-blocks from position: false when the file ends inside it.
bool skipGifSubBlocks(const QByteArray& bytes, qsizetype& position) {
    while (position < bytes.size()) {
        const auto size = static_cast<uchar>(bytes[position++]);
        if (size == 0) {
            return true;
        }
        position += size;
    }
    return false;
}

// Skips a colour table that the flags byte announces.
qsizetype gifColourTableSize(uchar flags) {
    return (flags & 0x80) != 0 ? 3 * (qsizetype(1) << ((flags & 0x07) + 1)) : 0;
}

// Qt's GIF reader shows what it decoded of a picture cut short and leaves the rest blank:
// true only when the first picture's data ends before the file does.
bool gifDataIsWhole(const QByteArray& bytes) {
    // The signature, then the screen's size, flags, background and aspect ratio.
    constexpr qsizetype HeadSize = 13;
    if (bytes.size() < HeadSize) {
        return false;
    }
    qsizetype position = HeadSize + gifColourTableSize(static_cast<uchar>(bytes[10]));
    while (position < bytes.size()) {
        const auto block = static_cast<uchar>(bytes[position++]);
        if (block == 0x21) { // an extension: its label, then its data
            ++position;
            if (!skipGifSubBlocks(bytes, position)) {
                return false;
            }
        } else if (block == 0x2C) { // a picture: place, size, flags, colours, then its data
            constexpr qsizetype DescriptorSize = 9;
            if (position + DescriptorSize > bytes.size()) {
                return false;
            }
            position +=
                DescriptorSize + gifColourTableSize(static_cast<uchar>(bytes[position + 8]));
            ++position; // the smallest code size of the compressed data
            return skipGifSubBlocks(bytes, position);
        } else {
            // The trailer before any picture, or a block unknown here: Qt's reader judges.
            return true;
        }
    }
    return false;
}

// libjpeg pads a stream cut short with grey and only warns: true only when the end-of-image
// mark follows the last scan. Compressed data never holds the marks (a 0xFF in it is
// followed by 0x00), so the last start-of-scan mark is the last scan's, not a thumbnail's.
bool jpegDataIsWhole(const QByteArray& bytes) {
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return lastScan >= 0 && bytes.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) > lastScan;
}

// Whether the file holds all its picture's data, for the formats whose readers in Qt show a
// picture cut short without failing.
bool pictureDataIsWhole(QFile& file, qint64 fileSize) {
    const QByteArray signature = file.peek(6);
    if (signature.startsWith("BM")) {
        return bmpDataIsWhole(file, fileSize);
    }
    const bool gif = signature == "GIF87a" || signature == "GIF89a";
    const bool jpeg = signature.startsWith("\xFF\xD8\xFF");
    if (!gif && !jpeg) {
        return true;
    }
    // Read rather than mapped: a file cut short by someone else while mapped would end the
    // program. Its data past the stream limit is not a portrait's.
    const QByteArray bytes = file.read(MaxStreamBytes);
    const bool whole = gif ? gifDataIsWhole(bytes) : jpegDataIsWhole(bytes);
    return whole;
}

std::optional<QImage> readPicture(QFile& file, qint64 fileSize) {
    if (!pictureDataIsWhole(file, fileSize) || !file.seek(0)) {
        return std::nullopt;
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
    QFile file;
    const std::optional<qint64> size = openRegularFile(file, nativePath);
    if (!size) {
        return std::nullopt;
    }
    return readPicture(file, *size);
}

} // namespace kokoro::platform
