// One-page PDF documents, drawn by the caller, as printed and as saved.
#include "pdf_document.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace kokoro::platform {

std::optional<QByteArray> onePagePdf(const Document& document, const QPageSize& page,
                                     const QMarginsF& marginsMillimetres,
                                     QPageLayout::Orientation orientation) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    QPdfWriter writer(&buffer);
    writer.setResolution(PdfDotsPerInch);
    writer.setCreator(document.creator);
    writer.setTitle(document.title);
    writer.setPageSize(page);
    writer.setPageOrientation(orientation);
    writer.setPageMargins(marginsMillimetres, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return std::nullopt;
    }
    const bool drawn = document.draw(painter);
    // A PDF ends with its end-of-file mark; one without it was cut short.
    if (!painter.end() || !drawn || !pdf.trimmed().endsWith("%%EOF")) {
        return std::nullopt;
    }
    return pdf;
}

} // namespace kokoro::platform
