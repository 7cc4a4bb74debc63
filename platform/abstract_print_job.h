// What every print job tells of a document on its way to a printer, whoever prints it.
#pragma once

#include "pdf_document.h"
#include "print_outcome.h"

#include <QObject>

#include <functional>

namespace kokoro::platform {

// One print of a document, followed to its outcome. Its signals come from the event loop, after
// start() has returned, so that whoever started it is connected by then. The jobs on the
// system's printers are PrintJob; the windows' tests print through jobs of their own.
class AbstractPrintJob : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;

signals:
    // The document is with the printer; what it shows may change again.
    void handedOver();
    // The print's outcome, once known; the last signal of the print.
    void finished(const kokoro::platform::PrintOutcome& outcome);
};

// Makes the job that prints a document, owned by parent; it is started by the caller.
using PrintJobMaker = std::function<AbstractPrintJob*(Document document, QObject* parent)>;

} // namespace kokoro::platform
