// Printing a document on the system's default printer, followed to its outcome.
#pragma once

#include "pdf_document.h"

#include <QObject>
#include <QString>

#include <memory>

namespace kokoro::platform {

// What stopped a print; None when it printed.
enum class PrintFailure {
    None,
    // The system has no printing of its own to offer (the print library cannot be loaded).
    NoPrintSystem,
    NoDefaultPrinter,
    // The print server did not answer within PrintJob::TimeoutSeconds.
    ServerSilent,
    PrinterStateUnknown,
    PrinterStopped,
    CannotStart,
    NotSent,
    JobStateUnknown,
    Aborted,
    Cancelled,
    Held,
};

// How a print ended: the printer, where one was found, and the print system's own reason, as
// it gave it. Where the server stopped answering, serverSilent says so in place of a reason.
struct PrintOutcome {
    PrintFailure failure = PrintFailure::None;
    QString printer;
    QString reason;
    bool serverSilent = false;

    bool printed() const { return failure == PrintFailure::None; }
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
    struct State;
    Document document_;
    std::unique_ptr<State> state_;
};

} // namespace kokoro::platform
