// Printing a document on the system's default printer, followed to its outcome.
#pragma once

#include "abstract_print_job.h"
#include "pdf_document.h"

#include <memory>

namespace kokoro::platform {

// One print of a document on the default printer. Where CUPS runs the printers, the printer is
// asked first, the document goes to it as a PDF on its default paper, and the job is followed
// until it is printed or has failed; every call to CUPS runs off the caller's thread and has a
// time limit, so the windows keep answering. Elsewhere Qt prints it and tells what it can.
class PrintJob : public AbstractPrintJob {
    Q_OBJECT
public:
    // How long one call to the print server may take before it counts as not answering.
    static constexpr int TimeoutSeconds = 3;

    PrintJob(Document document, QObject* parent);
    ~PrintJob() override;

    void start() override;

private:
    Document document_;
};

} // namespace kokoro::platform
