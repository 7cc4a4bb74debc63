// Printing through CUPS: the document goes to the default printer as a PDF on its own paper,
// turned where it fits only that way, and the job is followed to its end.
#include "print_job.h"

#include "cups_job.h"

#include <optional>
#include <utility>

namespace kokoro::platform {

namespace {

// The edge of the paper that printers leave blank; the document is drawn inside it.
constexpr double PaperMarginMillimetres = 10;

// The way round that the paper takes the document at its true size inside the margins:
// upright where it fits so, else turned; none where it fits neither way.
std::optional<QPageLayout::Orientation> fittingOrientation(const QPageSize& page,
                                                           const QSizeF& document) {
    const QSizeF paper = page.size(QPageSize::Millimeter);
    const QSizeF inside(paper.width() - 2 * PaperMarginMillimetres,
                        paper.height() - 2 * PaperMarginMillimetres);
    // Rounding in the paper's size, a hundredth of a millimetre, does not cut the document.
    constexpr double Slack = 0.01;
    const auto fits = [](const QSizeF& what, const QSizeF& room) {
        return what.width() <= room.width() + Slack && what.height() <= room.height() + Slack;
    };
    if (document.isEmpty() || fits(document, inside)) {
        return QPageLayout::Portrait;
    }
    if (fits(document, inside.transposed())) {
        return QPageLayout::Landscape;
    }
    return std::nullopt;
}

} // namespace

struct PrintJob::State {
    CupsJob* job = nullptr;
};

PrintJob::PrintJob(Document document, QObject* parent)
    : AbstractPrintJob(parent), document_(std::move(document)), state_(std::make_unique<State>()) {}

PrintJob::~PrintJob() = default;

void PrintJob::start() {
    auto* job = new CupsJob(this);
    state_->job = job;
    connect(job, &CupsJob::accepted, this, &PrintJob::handedOver);
    connect(job, &CupsJob::ended, this, &PrintJob::finished);
    connect(job, &CupsJob::printerReady, this,
            [this, job](const QString& printer, const QPageSize& page) {
                const std::optional<QPageLayout::Orientation> orientation =
                    fittingOrientation(page, document_.sizeMillimetres);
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
