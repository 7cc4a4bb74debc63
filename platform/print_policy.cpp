// What printing decides from what CUPS says: the paper and its way round, and how a job ended.
#include "print_policy.h"

namespace kokoro::platform {

namespace {

// IPP's job-state values (RFC 8011, 5.3.7) and printer-state values (5.4.11), which CUPS
// gives as they are.
enum JobState {
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9,
};
constexpr int PrinterStopped = 5;

} // namespace

QPageSize paperFor(const std::optional<QSizeF>& chosen,
                   const std::optional<QSizeF>& printerDefault) {
    const std::optional<QSizeF> size = chosen ? chosen : printerDefault;
    if (!size || size->isEmpty()) {
        return QPageSize(QPageSize::A4);
    }
    return QPageSize(*size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

std::optional<QPageLayout::Orientation> orientationOnPaper(const QSizeF& paper,
                                                           const QSizeF& document) {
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

std::optional<PrintFailure> jobOutcome(int jobState, const QStringList& reasons,
                                       std::optional<int> printerState) {
    switch (jobState) {
    case Completed:
        return PrintFailure::None;
    case Aborted:
        return PrintFailure::Aborted;
    case Canceled:
        return PrintFailure::Cancelled;
    case Stopped:
        return PrintFailure::PrinterStopped;
    case Held:
        return PrintFailure::Held;
    case Pending:
    case Processing:
    default:
        // A job waiting on a printer that has stopped waits for good.
        if (printerState == PrinterStopped || reasons.contains(QLatin1String("printer-stopped"))) {
            return PrintFailure::PrinterStopped;
        }
        return std::nullopt;
    }
}

bool jobWaitsAfter(PrintFailure failure) {
    return failure == PrintFailure::PrinterStopped || failure == PrintFailure::Held;
}

bool jobStateIsFinal(int jobState) {
    return jobState == Completed || jobState == Aborted || jobState == Canceled;
}

} // namespace kokoro::platform
