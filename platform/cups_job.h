// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#pragma once

#include "print_job.h"

#include <QByteArray>
#include <QObject>
#include <QPageSize>
#include <QString>

#include <memory>

namespace kokoro::platform {

struct CupsJobSession;

// Talks to the CUPS server on a thread of its own, its calls made on one worker thread and
// each bounded as a whole by the time limit, and tells its answers on the thread that made it.
// Once it is deleted nothing more is told and its thread stops following the job; deleted as
// the application closes down, it waits, for EndWaitSeconds at most, until its thread has
// ended the print's subscriptions on the server. libcups is loaded by the first job's thread.
class CupsJob : public QObject {
    Q_OBJECT
public:
    // How long the program's end waits for a followed print to leave the server as it found it.
    static constexpr int EndWaitSeconds = 10;

    explicit CupsJob(QObject* parent = nullptr);
    ~CupsJob() override;

    // Finds the user's default printer, an instance of lpoptions included, and asks whether
    // it takes jobs now: printerReady, or ended. Once only.
    void checkDefaultPrinter();
    // Sends a PDF document to the printer found, with the options saved for it, and follows
    // the job: accepted, then ended; or ended alone when the printer did not take it. Once
    // only, after printerReady: the check's calls are over by then, and the job's worker is
    // never used by two threads at once. Any other call ends the print as CannotStart.
    void submit(const QByteArray& pdf, const QString& title);

signals:
    // The default printer takes jobs; page is the paper it prints on: the user's choice for
    // it, else its own default.
    void printerReady(const QString& printer, const QPageSize& page);
    // The printer has the whole document as a job of its own.
    void accepted();
    // The end of the print: printed, or why not, naming the printer and CUPS's reason.
    void ended(const kokoro::platform::PrintOutcome& outcome);

private:
    enum class Step { New, Checking, Ready, Submitted };

    std::shared_ptr<CupsJobSession> session_;
    Step step_ = Step::New;
};

} // namespace kokoro::platform
