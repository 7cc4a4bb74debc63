// Printing a document on the system's default printer, followed to its outcome.
#pragma once

#include "pdf_document.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <memory>
#include <utility>

namespace kokoro::platform {

// What stopped a print; None when it printed.
enum class PrintFailure {
    None,
    // The system has no printing of its own to offer (the print library cannot be loaded).
    NoPrintSystem,
    NoDefaultPrinter,
    // The print server did not answer within PrintJob::TimeoutSeconds.
    ServerSilent,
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
    JobStateUnknown,
    // The server forgot the job before it was seen to end (it keeps no history): it may or
    // may not have printed.
    JobVanished,
    Aborted,
    Cancelled,
    Held,
};

// How a print ended: the printer, where one was found, and the print system's own reason, as
// it gave it. Where the server stopped answering, serverSilent says so in place of a reason.
// Where the paper is too small, paper is its size in millimetres; where the server cannot be
// reached, server names it.
struct PrintOutcome {
    PrintOutcome() = default;
    PrintOutcome(PrintFailure failure, QString printer, QString reason, bool serverSilent = false)
        : failure(failure), printer(std::move(printer)), reason(std::move(reason)),
          serverSilent(serverSilent) {}

    PrintFailure failure = PrintFailure::None;
    QString printer;
    QString reason;
    bool serverSilent = false;
    QSizeF paper;
    QString server;

    bool printed() const { return failure == PrintFailure::None; }
    // The document may have printed: no one can tell.
    bool unknown() const {
        return failure == PrintFailure::JobStateUnknown || failure == PrintFailure::JobVanished;
    }
};

// One print of a document on the default printer. Where CUPS runs the printers, the printer is
// asked first, the document goes to it as a PDF on its default paper, and the job is followed
// until it is printed or has failed; every call to CUPS runs off the caller's thread and has a
// time limit, so the windows keep answering. Elsewhere Qt prints it and tells what it can.
class PrintJob : public QObject {
    Q_OBJECT
public:
    // How long one call to the print server may take before it counts as not answering.
    static constexpr int TimeoutSeconds = 3;

    PrintJob(Document document, QObject* parent);
    ~PrintJob() override;

    void start();

signals:
    // The document is with the printer; what it shows may change again.
    void handedOver();
    // The print's outcome, once known; the last signal of the print.
    void finished(const kokoro::platform::PrintOutcome& outcome);

private:
    Document document_;
};

} // namespace kokoro::platform
