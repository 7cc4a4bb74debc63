// Printing a window on the system's default printer, followed to its outcome.
#pragma once

#include "outcome.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QPageSize;
class QPrinter;

namespace kokoro::ui {

class CupsJob;

// Prints the window's client area, as shown, at its true physical size on the printer.
Outcome printWindow(QWidget* window, QPrinter& printer);

// One print of a window on the default printer. Where CUPS runs the printers, the printer is
// asked first, the window's picture goes to it as a PDF document, and the job is followed
// until it is printed or has failed; every call to CUPS runs off the windows' thread and has a
// time limit, so the windows keep answering. Elsewhere Qt prints it and tells what it can.
class WindowPrint : public QObject {
    Q_OBJECT
public:
    // The print belongs to the window: closing the window ends the following of its job.
    explicit WindowPrint(QWidget* window);
    ~WindowPrint() override;

    void start();

signals:
    // The window's picture is with the printer; the window may change again.
    void handedOver();
    // The print's outcome, once known; the last signal of the print.
    void finished(const kokoro::ui::Outcome& outcome);

private:
    void printOn(const QString& printer, const QPageSize& page);

    QPointer<QWidget> window_;
    CupsJob* job_ = nullptr;
};

} // namespace kokoro::ui
