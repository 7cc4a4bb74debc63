// Printing a window on the system's default printer, followed to its outcome.
#include "printing.h"

#include "window_picture.h"

#ifdef KOKORO_HAVE_CUPS
#include "cups_job.h"

#include <QBuffer>
#include <QPdfWriter>
#else
#include <QPrinterInfo>
#endif

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

namespace kokoro::ui {

Outcome printWindow(QWidget* window, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("プリンタへの出力を始められませんでした。")};
    }
    drawWindowPicture(painter, window);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return {false, QStringLiteral("印刷ジョブをプリンタに送れませんでした。")};
    }
    return {true, QString()};
}

namespace {

#ifdef KOKORO_HAVE_CUPS

// The PDF's resolution: fine enough that the window's edges fall where they are drawn.
constexpr int PdfDotsPerInch = 1200;
// The edge of the paper that printers leave blank; the window is drawn inside it.
constexpr double PaperMarginMillimetres = 10;

// The window's picture on one page of that paper, as a PDF document; false when it could not
// be made whole.
bool windowPdf(QWidget* window, const QPageSize& page, QByteArray& pdf) {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PdfDotsPerInch);
    writer.setCreator(QStringLiteral("ココロミトオス"));
    writer.setTitle(window->windowTitle());
    writer.setPageSize(page);
    writer.setPageMargins(QMarginsF(PaperMarginMillimetres, PaperMarginMillimetres,
                                    PaperMarginMillimetres, PaperMarginMillimetres),
                          QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    drawWindowPicture(painter, window);
    // A PDF ends with its end-of-file mark; one without it was cut short.
    return painter.end() && pdf.trimmed().endsWith("%%EOF");
}

#else

// Qt's own printing, which learns no more than whether the printer took the job.
Outcome printOnDefaultPrinter(QWidget* window) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return {false, QStringLiteral("既定のプリンタが設定されていません。")};
    }
    if (info.state() == QPrinter::Error) {
        return {false, QStringLiteral("プリンタ「%1」が停止しているか、エラーの状態です。")
                           .arg(info.printerName())};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(window->windowTitle());
    return printWindow(window, printer);
}

#endif

} // namespace

WindowPrint::WindowPrint(QWidget* window) : QObject(window), window_(window) {}

WindowPrint::~WindowPrint() = default;

#ifdef KOKORO_HAVE_CUPS

void WindowPrint::start() {
    job_ = new CupsJob(this);
    connect(job_, &CupsJob::printerReady, this, &WindowPrint::printOn);
    connect(job_, &CupsJob::accepted, this, &WindowPrint::handedOver);
    connect(job_, &CupsJob::ended, this, &WindowPrint::finished);
    job_->checkDefaultPrinter();
}

void WindowPrint::printOn(const QString& printer, const QPageSize& page) {
    QByteArray pdf;
    if (!window_ || !windowPdf(window_, page, pdf)) {
        emit finished({false, QStringLiteral("プリンタへの出力を始められませんでした。")});
        return;
    }
    job_->submit(printer, pdf, window_->windowTitle());
}

#else

void WindowPrint::start() {
    // Told from the event loop, as CUPS's answers are, once the caller has connected to it.
    QTimer::singleShot(0, this, [this] {
        const Outcome outcome =
            window_ ? printOnDefaultPrinter(window_) : Outcome{false, QString()};
        emit handedOver();
        emit finished(outcome);
    });
}

void WindowPrint::printOn(const QString&, const QPageSize&) {}

#endif

} // namespace kokoro::ui
