// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QObject>
#include <QPageSize>
#include <QString>

#include <memory>

namespace kokoro::ui {

struct CupsJobMailbox;

// Talks to the CUPS server on threads of its own, each call with a time limit, and tells its
// answers on the thread that made it. Once it is deleted nothing more is told and its
// thread stops following the job.
class CupsJob : public QObject {
    Q_OBJECT
public:
    // How long one call to CUPS may take before the server counts as not answering.
    static constexpr int TimeoutSeconds = 3;

    explicit CupsJob(QObject* parent = nullptr);
    ~CupsJob() override;

    // Finds the default printer and asks whether it takes jobs now: printerReady, or ended.
    void checkDefaultPrinter();
    // Sends a PDF document to the printer and follows the job: accepted, then ended; or
    // ended alone when the printer did not take it.
    void submit(const QString& printer, const QByteArray& pdf, const QString& title);

signals:
    // The default printer takes jobs; page is the paper it prints on by default.
    void printerReady(const QString& printer, const QPageSize& page);
    // The printer has the whole document as a job of its own.
    void accepted();
    // The end of the print: printed, or why not, naming the printer and CUPS's reason.
    void ended(const kokoro::ui::Outcome& outcome);

private:
    std::shared_ptr<CupsJobMailbox> mailbox_;
};

} // namespace kokoro::ui
