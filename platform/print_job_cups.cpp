// Printing through CUPS: the document goes to the default printer as a PDF on its own paper,
// and the job is followed to its end.
#include "print_job.h"

#include "cups_job.h"

#include <utility>

namespace kokoro::platform {

namespace {

// The edge of the paper that printers leave blank; the document is drawn inside it.
constexpr double PaperMarginMillimetres = 10;

} // namespace

struct PrintJob::State {
    CupsJob* job = nullptr;
};

PrintJob::PrintJob(Document document, QObject* parent)
    : QObject(parent), document_(std::move(document)), state_(std::make_unique<State>()) {}

PrintJob::~PrintJob() = default;

void PrintJob::start() {
    auto* job = new CupsJob(this);
    state_->job = job;
    connect(job, &CupsJob::accepted, this, &PrintJob::handedOver);
    connect(job, &CupsJob::ended, this, &PrintJob::finished);
    connect(job, &CupsJob::printerReady, this,
            [this, job](const QString& printer, const QPageSize& page) {
                const QMarginsF margins(PaperMarginMillimetres, PaperMarginMillimetres,
                                        PaperMarginMillimetres, PaperMarginMillimetres);
                const std::optional<QByteArray> pdf = onePagePdf(document_, page, margins);
                if (!pdf) {
                    emit finished({PrintFailure::CannotStart, printer, {}});
                    return;
                }
                job->submit(printer, *pdf, document_.title);
            });
    job->checkDefaultPrinter();
}

} // namespace kokoro::platform
