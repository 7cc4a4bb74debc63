// Printing a window on the system's default printer, followed to its outcome.
#include "printing.h"

#include "print_job.h"
#include "print_messages.h"
#include "twips.h"
#include "window_picture.h"

#include <QCoreApplication>
#include <QPointer>

namespace kokoro::ui {

kokoro::platform::Document windowDocument(QWidget* window, const QWidget* leftOut) {
    constexpr double MillimetresPerInch = 25.4;
    return {window->windowTitle(), QStringLiteral("ココロミトオス"),
            [window = QPointer<QWidget>(window), leftOut](QPainter& painter) {
                if (!window) {
                    return false;
                }
                drawWindowPicture(painter, window, leftOut);
                return true;
            },
            QSizeF(window->size()) * (MillimetresPerInch / logicalDotsPerInch())};
}

// The application owns the print, so that a print still followed when the program ends stops
// being followed then.
WindowPrint::WindowPrint(QWidget* window)
    : QObject(QCoreApplication::instance()), window_(window) {}

void WindowPrint::start() {
    auto* job = new kokoro::platform::PrintJob(windowDocument(window_), this);
    connect(job, &kokoro::platform::PrintJob::handedOver, this, &WindowPrint::handedOver);
    connect(job, &kokoro::platform::PrintJob::finished, this,
            [this](const kokoro::platform::PrintOutcome& outcome) {
                deleteLater();
                emit finished(printOutcome(outcome));
            });
    job->start();
}

} // namespace kokoro::ui
