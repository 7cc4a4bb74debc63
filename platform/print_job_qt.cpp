// Printing through Qt's print support alone, which learns no more than whether the printer took
// the job.
#include "print_job.h"

#include "printer_page.h"

#include <QPrinterInfo>
#include <QTimer>

#include <utility>

namespace kokoro::platform {

namespace {

PrintOutcome printOnDefaultPrinter(const Document& document) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return {PrintFailure::NoDefaultPrinter, {}, {}};
    }
    if (info.state() == QPrinter::Error) {
        return {PrintFailure::PrinterStopped, info.printerName(), {}};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setCreator(document.creator);
    return drawOnPrinter(printer, document);
}

} // namespace

PrintJob::PrintJob(Document document, QObject* parent)
    : AbstractPrintJob(parent), document_(std::move(document)) {}

PrintJob::~PrintJob() = default;

void PrintJob::start() {
    // Told from the event loop, as a print server's answers are, once the caller has
    // connected to it.
    QTimer::singleShot(0, this, [this] {
        const PrintOutcome outcome = printOnDefaultPrinter(document_);
        emit handedOver();
        emit finished(outcome);
    });
}

} // namespace kokoro::platform
