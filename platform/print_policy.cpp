// What printing decides from what CUPS says: the paper and its way round, and how a job ended.
#include "print_policy.h"

// IPP's job-state and printer-state values as libcups names them; only its header is read.
#include <cups/ipp.h>

namespace kokoro::platform {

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
    case IPP_JSTATE_COMPLETED:
        return PrintFailure::None;
    case IPP_JSTATE_ABORTED:
        return PrintFailure::Aborted;
    case IPP_JSTATE_CANCELED:
        return PrintFailure::Cancelled;
    case IPP_JSTATE_STOPPED:
        return PrintFailure::PrinterStopped;
    case IPP_JSTATE_HELD:
        if (reasons.contains(QLatin1String("cups-held-for-authentication"))) {
            return PrintFailure::NeedsSignIn;
        }
        return PrintFailure::Held;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
    default:
        // A job waiting on a printer that has stopped waits for good.
        if (printerState == IPP_PSTATE_STOPPED ||
            reasons.contains(QLatin1String("printer-stopped"))) {
            return PrintFailure::PrinterStopped;
        }
        return std::nullopt;
    }
}

bool failedJobStaysQueued(PrintFailure failure) {
    return failure == PrintFailure::PrinterStopped || failure == PrintFailure::Held ||
           failure == PrintFailure::NeedsSignIn;
}

bool jobStateIsFinal(int jobState) {
    return jobState == IPP_JSTATE_COMPLETED || jobState == IPP_JSTATE_ABORTED ||
           jobState == IPP_JSTATE_CANCELED;
}

} // namespace kokoro::platform
