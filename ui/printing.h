// Printing a window through a print job, the default printer's or another, followed to its end.
#pragma once

#include "abstract_print_job.h"
#include "outcome.h"
#include "pdf_document.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kokoro::ui {

// The window's client area, as shown, as a document to print or save: drawn at its true
// physical size, without the control leftOut.
kokoro::platform::Document windowDocument(QWidget* window, const QWidget* leftOut = nullptr);

// The job that prints a document on the system's default printer: the windows print through
// it unless they are given another maker of jobs.
kokoro::platform::AbstractPrintJob* defaultPrinterJob(kokoro::platform::Document document,
                                                      QObject* parent);

// One print of a window through a job that makeJob makes, told in the user's words.
class WindowPrint : public QObject {
    Q_OBJECT
public:
    // The print outlives the window: it is followed to its end after the window closes, then
    // deletes itself. A window closed before the printer has its picture prints nothing.
    WindowPrint(QWidget* window, kokoro::platform::PrintJobMaker makeJob);

    // Makes the job and starts it; what becomes of it is told later, through the event loop.
    void start();

signals:
    // The window's picture is with the printer; the window may change again.
    void handedOver();
    // The print's outcome, once known; the last signal of the print.
    void finished(const kokoro::ui::Outcome& outcome);

private:
    QPointer<QWidget> window_;
    kokoro::platform::PrintJobMaker makeJob_;
};

} // namespace kokoro::ui
