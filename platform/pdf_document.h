// One-page PDF documents, drawn by the caller, as printed and as saved.
#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace kokoro::platform {

// What a document shows, and how to draw it on a page that a painter is open on. The drawing
// is false when there is nothing more to draw (its window has gone, say). Its size is what it
// measures drawn at its true size, in millimetres; empty when it has none to keep.
struct Document {
    QString title;
    QString creator;
    std::function<bool(QPainter&)> draw;
    QSizeF sizeMillimetres;
};

// The PDF's resolution: fine enough that the windows' edges fall where they are drawn.
inline constexpr int PdfDotsPerInch = 1200;

// The document on one page of that size, drawn inside the margins, as a PDF; none when it
// could not be made whole.
std::optional<QByteArray> onePagePdf(const Document& document, const QPageSize& page,
                                     const QMarginsF& marginsMillimetres = {},
                                     QPageLayout::Orientation orientation = QPageLayout::Portrait);

} // namespace kokoro::platform
