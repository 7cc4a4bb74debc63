// How a one-line text of a fixed box is laid out: the piece it shows, its baseline, its width.
#include "text_fitting.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace kokoro::toolkit {

namespace {

// Below this length a text is laid out whole, as it always was.
constexpr qsizetype WholeTextLength = 512;
// However narrow its characters, no box of the windows shows more than this many.
constexpr qsizetype LongestPiece = 8192;
// The ideographic em box's top, above the baseline, in ems, where a font does not say.
constexpr double EmBoxAscent = 0.88;
// A condensed font keeps at least this much of its width, in percent.
constexpr int NarrowestStretch = 80;

qsizetype pieceEnd(const QString& text, qsizetype length) {
    if (length >= text.size()) {
        return text.size();
    }
    return text.at(length - 1).isHighSurrogate() ? length + 1 : length;
}

// The faces that have the windows' designed look, named by the layer above.
QStringList& designedFaces() {
    static QStringList faces;
    return faces;
}

// The em box's top above the baseline, in ems: the OS/2 table's typographic ascender, which
// CJK fonts set to the ideographic em box.
double emAscentOf(const QFont& font) {
    static QHash<QString, double> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    double ascent = EmBoxAscent;
    const QRawFont raw = QRawFont::fromFont(font);
    constexpr int TypoAscenderOffset = 68;
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= TypoAscenderOffset + 2 && raw.unitsPerEm() > 0) {
        // A font table's values are big-endian.
        const int typoAscender = qFromBigEndian<qint16>(os2.constData() + TypoAscenderOffset);
        if (typoAscender > 0) {
            ascent = typoAscender / raw.unitsPerEm();
        }
    }
    known.insert(key, ascent);
    return ascent;
}

} // namespace

QString visiblePiece(const QString& text, const QFont& font, int width) {
    if (text.size() <= WholeTextLength) {
        return text;
    }
    const QFontMetricsF metrics(font);
    // Past the box by a few ems, so that what crosses its edge is drawn as in the whole text.
    const double reach = width + 4.0 * metrics.height();
    for (qsizetype length = WholeTextLength;; length *= 2) {
        QString piece = text.left(pieceEnd(text, length));
        if (piece.size() == text.size() || length >= LongestPiece ||
            metrics.horizontalAdvance(piece) > reach) {
            return piece;
        }
    }
}

bool reachesPast(const QString& text, const QFont& font, int width) {
    return QFontMetricsF(font).horizontalAdvance(visiblePiece(text, font, width)) > width;
}

int emBoxRaise(const QFont& font, int boxHeight) {
    const QFontMetricsF metrics(font);
    const double emAscent = emAscentOf(font) * QFontInfo(font).pixelSize();
    // Only as far as the line box overflows the box, and never above the em box's top.
    const double overflow = std::ceil(metrics.height() - boxHeight);
    const double room = std::floor(metrics.ascent() - emAscent);
    return static_cast<int>(std::max(0.0, std::min(overflow, room)));
}

void setDesignedFaces(const QStringList& families) {
    designedFaces() = families;
}

bool hasDesignedLook(const QFont& font) {
    return designedFaces().contains(QFontInfo(font).family());
}

QFont fittedFont(const QFont& font, const QString& text, int width) {
    if (width <= 0 || hasDesignedLook(font)) {
        return font;
    }
    const QString piece = visiblePiece(text, font, width);
    const double advance = QFontMetricsF(font).horizontalAdvance(piece);
    if (advance <= width) {
        return font;
    }
    const int stretch = static_cast<int>(std::floor(100.0 * width / advance));
    if (stretch < NarrowestStretch) {
        return font;
    }
    QFont condensed = font;
    condensed.setStretch(stretch);
    // Glyph advances round to whole pixels: narrow it further until the text really fits.
    while (condensed.stretch() > NarrowestStretch &&
           QFontMetricsF(condensed).horizontalAdvance(piece) > width) {
        condensed.setStretch(condensed.stretch() - 1);
    }
    return condensed;
}

} // namespace kokoro::toolkit
