// What printing decides from what CUPS says: the paper and its way round, and how a job ended.
#pragma once

#include "print_job.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace kokoro::platform {

// The edge of the paper that printers leave blank, on each side; the document is drawn inside.
inline constexpr double PaperMarginMillimetres = 10;

// The paper a print goes on: the user's choice for the printer, else the printer's own
// default, else A4 (a printer that names no paper, or one unknown here). Sizes in millimetres.
QPageSize paperFor(const std::optional<QSizeF>& chosen,
                   const std::optional<QSizeF>& printerDefault);

// The way round that paper of that size (millimetres) takes the document at its true size
// inside the margins: upright where it fits so, else turned; none where it fits neither way.
std::optional<QPageLayout::Orientation> orientationOnPaper(const QSizeF& paper,
                                                           const QSizeF& document);

// How a job stands by its IPP job-state and job-state-reasons, and the printer's
// printer-state where it is known: None once printed, the failure once it has failed, none
// while it is still on its way. A job held for a sign-in (its backend asked for one) is
// NeedsSignIn.
std::optional<PrintFailure> jobOutcome(int jobState, const QStringList& reasons,
                                       std::optional<int> printerState);

// Whether a job whose print failed so stays queued on the server, and would print once its
// printer goes on or it is released: a stopped printer, a held job, one held for a sign-in.
bool failedJobStaysQueued(PrintFailure failure);

// Whether a job in that job-state has ended, printed or not: it changes no more.
bool jobStateIsFinal(int jobState);

} // namespace kokoro::platform
