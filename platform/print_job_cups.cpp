// Printing through CUPS: the document goes to the default printer as a PDF on its own paper,
// turned where it fits only that way, and the job is followed to its end.
#include "print_job.h"

#include "cups_job.h"
#include "print_policy.h"

#include <optional>
#include <utility>

namespace kokoro::platform {

PrintJob::PrintJob(Document document, QObject* parent)
    : AbstractPrintJob(parent), document_(std::move(document)) {}

PrintJob::~PrintJob() = default;

void PrintJob::start() {
    auto* job = new CupsJob(this);
    connect(job, &CupsJob::accepted, this, &PrintJob::handedOver);
    connect(job, &CupsJob::ended, this, &PrintJob::finished);
    connect(job, &CupsJob::printerReady, this,
            [this, job](const QString& printer, const QPageSize& page) {
                const std::optional<QPageLayout::Orientation> orientation =
                    orientationOnPaper(page.size(QPageSize::Millimeter), document_.sizeMillimetres);
                if (!orientation) {
                    // Printed cut at the paper's edge, or shrunk, it would not be the document.
                    PrintOutcome tooSmall(PrintFailure::PaperTooSmall, printer, {});
                    tooSmall.paper = page.size(QPageSize::Millimeter);
                    emit finished(tooSmall);
                    return;
                }
                const QMarginsF margins(PaperMarginMillimetres, PaperMarginMillimetres,
                                        PaperMarginMillimetres, PaperMarginMillimetres);
                const std::optional<QByteArray> pdf =
                    onePagePdf(document_, page, margins, *orientation);
                if (!pdf) {
                    emit finished({PrintFailure::CannotStart, printer, {}});
                    return;
                }
                job->submit(*pdf, document_.title);
            });
    job->checkDefaultPrinter();
}

} // namespace kokoro::platform
