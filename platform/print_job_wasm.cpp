// Printing in the browser: the document as a one-page PDF of its own size, handed to the browser,
// whose PDF viewer prints it on the user's printer; no printer is within the page's reach.
#include "print_job.h"

#include <QFileDialog>
#include <QPageSize>
#include <QTimer>

namespace kokoro::platform {

PrintJob::PrintJob(Document document, QObject* parent)
    : AbstractPrintJob(parent), document_(std::move(document)) {}

PrintJob::~PrintJob() = default;

void PrintJob::start() {
    // Told from the event loop, as a print server's answers are, once the caller has
    // connected to it.
    QTimer::singleShot(0, this, [this] {
        const std::optional<QByteArray> pdf =
            onePagePdf(document_, QPageSize(document_.sizeMillimetres, QPageSize::Millimeter,
                                            QString(), QPageSize::ExactMatch));
        if (!pdf) {
            emit finished({PrintFailure::CannotStart, {}, {}});
            return;
        }
        QFileDialog::saveFileContent(*pdf, document_.title + QStringLiteral(".pdf"));
        emit handedOver();
        emit finished({});
    });
}

} // namespace kokoro::platform
