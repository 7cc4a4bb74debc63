// How a print ended: printed, or what stopped it.
#pragma once

#include <QSizeF>
#include <QString>

#include <utility>

namespace kokoro::platform {

// What stopped a print; None when it printed.
enum class PrintFailure {
    None,
    // The system has no printing of its own to offer (the print library cannot be loaded).
    NoPrintSystem,
    NoDefaultPrinter,
    // The print server did not answer within PrintJob::TimeoutSeconds.
    ServerTimedOut,
    // The print server could not be reached within PrintJob::TimeoutSeconds (its name, say,
    // could not be looked up in that time).
    ServerUnreachable,
    // The printer asks for a user name and password, which printing does not give.
    NeedsSignIn,
    // The printer's paper cannot take the document at its true size, either way round.
    PaperTooSmall,
    PrinterStateUnknown,
    PrinterStopped,
    CannotStart,
    NotSent,
    // The server did not confirm in time that it had the whole document, and the job was
    // cancelled, as it may have lacked part of it.
    SendUnconfirmed,
    JobStateUnknown,
    // The server forgot the job before it was seen to end (it keeps no history): it may or
    // may not have printed.
    JobVanished,
    Aborted,
    Cancelled,
    Held,
};

// How a print ended: the printer, where one was found, and the print system's own reason, as
// it gave it. Where the server stopped answering, serverTimedOut says so in place of a reason.
// Where the paper is too small, paper is its size in millimetres; where the server cannot be
// reached, server names it.
struct PrintOutcome {
    PrintOutcome() = default;
    PrintOutcome(PrintFailure failure, QString printer, QString reason, bool serverTimedOut = false)
        : failure(failure), printer(std::move(printer)), reason(std::move(reason)),
          serverTimedOut(serverTimedOut) {}

    PrintFailure failure = PrintFailure::None;
    QString printer;
    QString reason;
    bool serverTimedOut = false;
    QSizeF paper;
    QString server;
    // The job of a print that did not print was left on the server, not cancelled or not
    // confirmed so: it may still print later.
    bool mayStillPrint = false;
    // The job waited on the server, held or on a stopped printer, and was cancelled there, as
    // the server confirmed: it never prints.
    bool waitingJobCancelled = false;

    bool printed() const { return failure == PrintFailure::None; }
    // The document may have printed: no one can tell.
    bool unknown() const {
        return failure == PrintFailure::JobStateUnknown || failure == PrintFailure::JobVanished;
    }
};

} // namespace kokoro::platform
