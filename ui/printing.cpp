// Printing a window through a print job, the default printer's or another, followed to its end.
#include "printing.h"

#include "print_job.h"
#include "print_messages.h"
#include "twips.h"
#include "window_picture.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace kokoro::ui {

kokoro::platform::Document windowDocument(QWidget* window, const QWidget* leftOut) {
    constexpr double MillimetresPerInch = 25.4;
    return {window->windowTitle(), QStringLiteral("ココロミトオス"),
            [window = QPointer<QWidget>(window), leftOut](QPainter& painter) {
                if (!window) {
                    return false;
                }
                toolkit::drawWindowPicture(painter, window, leftOut);
                return true;
            },
            QSizeF(window->size()) * (MillimetresPerInch / toolkit::logicalDotsPerInch())};
}

kokoro::platform::AbstractPrintJob* defaultPrinterJob(kokoro::platform::Document document,
                                                      QObject* parent) {
    return new kokoro::platform::PrintJob(std::move(document), parent);
}

// The application owns the print, so that a print still followed when the program ends stops
// being followed then.
WindowPrint::WindowPrint(QWidget* window, kokoro::platform::PrintJobMaker makeJob)
    : QObject(QCoreApplication::instance()), window_(window), makeJob_(std::move(makeJob)) {}

void WindowPrint::start() {
    using kokoro::platform::AbstractPrintJob;
    AbstractPrintJob* job = makeJob_(windowDocument(window_), this);
    connect(job, &AbstractPrintJob::handedOver, this, &WindowPrint::handedOver);
    connect(job, &AbstractPrintJob::finished, this,
            [this](const kokoro::platform::PrintOutcome& outcome) {
                deleteLater();
                emit finished(printOutcome(outcome));
            });
    job->start();
}

} // namespace kokoro::ui
