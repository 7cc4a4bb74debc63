// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#include "cups_job.h"

#include <cups/cups.h>

#include <QMetaObject>
#include <QSizeF>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kokoro::ui {

// What a job's threads share with it: the job, until it is deleted.
struct CupsJobMailbox {
    std::mutex mutex;
    std::condition_variable wake;
    CupsJob* job = nullptr;
};

namespace {

using Mailbox = std::shared_ptr<CupsJobMailbox>;

// How often a job is asked how it stands while it waits or prints.
constexpr std::chrono::milliseconds FollowInterval{500};

const QString NoDefaultPrinter = QStringLiteral("既定のプリンタが設定されていません。");

QString withReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

QString notAnswering() {
    return QStringLiteral("プリンタのサーバ（CUPS）が%1秒待っても応答しませんでした。")
        .arg(CupsJob::TimeoutSeconds);
}

Outcome failure(const QString& reason) {
    return {false, reason};
}

// Runs an answer on the job's thread, unless the job has gone meanwhile.
void tell(const Mailbox& mailbox, std::function<void(CupsJob*)> answer) {
    const std::lock_guard lock(mailbox->mutex);
    if (CupsJob* job = mailbox->job) {
        QMetaObject::invokeMethod(
            job, [job, answer = std::move(answer)] { answer(job); }, Qt::QueuedConnection);
    }
}

void tellEnded(const Mailbox& mailbox, const Outcome& outcome) {
    tell(mailbox, [outcome](CupsJob* job) { emit job->ended(outcome); });
}

// A connection to the CUPS server named by the environment and client.conf, on which every
// wait for the server ends after the time limit.
class Connection {
public:
    Connection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             CupsJob::TimeoutSeconds * 1000, nullptr)) {
        if (http_) {
            httpSetTimeout(http_, CupsJob::TimeoutSeconds, &Connection::giveUp, this);
        }
    }
    ~Connection() {
        if (http_) {
            httpClose(http_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    bool timedOut() const { return timedOut_; }

    // The reason of the last failed call on this connection, for the user.
    QString lastError() const {
        return timedOut_ ? notAnswering() : QString::fromUtf8(cupsLastErrorString());
    }

private:
    static int giveUp(http_t*, void* self) {
        static_cast<Connection*>(self)->timedOut_ = true;
        return 0;
    }

    http_t* http_;
    bool timedOut_ = false;
};

QByteArray printerUri(const QByteArray& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.constData());
    return QByteArray(uri);
}

struct ResponseDeleter {
    void operator()(ipp_t* response) const { ippDelete(response); }
};
using Response = std::unique_ptr<ipp_t, ResponseDeleter>;

// The answer to a request, or nothing when the server refused it or did not answer.
Response ask(Connection& connection, ipp_t* request) {
    Response response(cupsDoRequest(connection.http(), request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        return nullptr;
    }
    return response;
}

QString text(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

int integer(ipp_t* response, const char* name, int absent) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    return attribute ? ippGetInteger(attribute, 0) : absent;
}

struct PrinterState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
    QPageSize page;
};

// The printer's state; nothing when it cannot be learned, cupsLastError() telling why.
std::optional<PrinterState> printerState(Connection& connection, const QByteArray& printer) {
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs", "media-default"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(wanted), nullptr, wanted);
    const Response response = ask(connection, request);
    if (!response) {
        return std::nullopt;
    }
    PrinterState state;
    state.state = integer(response.get(), "printer-state", IPP_PSTATE_IDLE);
    ipp_attribute_t* accepting =
        ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    state.accepting = !accepting || ippGetBoolean(accepting, 0);
    state.message = text(response.get(), "printer-state-message");
    // A printer that names no paper, or one unknown here, prints on A4.
    state.page = QPageSize(QPageSize::A4);
    const QByteArray media = text(response.get(), "media-default").toUtf8();
    if (const pwg_media_t* paper = media.isEmpty() ? nullptr : pwgMediaForPWG(media)) {
        state.page = QPageSize(QSizeF(paper->width / 100.0, paper->length / 100.0),
                               QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return state;
}

QString stoppedText(const QString& printer, const QString& reason) {
    return withReason(
        QStringLiteral("プリンタ「%1」が停止しているか、エラーの状態です。").arg(printer), reason);
}

void findDefaultPrinter(const Mailbox& mailbox) {
    Connection connection;
    if (!connection.http()) {
        tellEnded(mailbox, failure(NoDefaultPrinter));
        return;
    }
    // The user's choice (LPDEST, PRINTER, lpoptions) first, then the server's default.
    const char* name = cupsGetDefault2(connection.http());
    if (!name) {
        tellEnded(mailbox, failure(connection.timedOut() ? notAnswering() : NoDefaultPrinter));
        return;
    }
    const QByteArray printer(name);
    const QString shown = QString::fromUtf8(printer);
    const std::optional<PrinterState> state = printerState(connection, printer);
    if (!state) {
        if (connection.timedOut()) {
            tellEnded(mailbox, failure(notAnswering()));
        } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            tellEnded(mailbox, failure(NoDefaultPrinter));
        } else {
            tellEnded(
                mailbox,
                failure(withReason(
                    QStringLiteral("プリンタ「%1」の状態を確かめられませんでした。").arg(shown),
                    connection.lastError())));
        }
        return;
    }
    // A queue that takes no jobs prints nothing, just as a stopped one.
    if (state->state == IPP_PSTATE_STOPPED || !state->accepting) {
        tellEnded(mailbox, failure(stoppedText(shown, state->message)));
        return;
    }
    tell(mailbox,
         [shown, page = state->page](CupsJob* job) { emit job->printerReady(shown, page); });
}

// How a job that the printer took has ended: nothing while it is still on its way.
std::optional<Outcome> jobEnd(Connection& connection, const QByteArray& printer, int id) {
    const QString shown = QString::fromUtf8(printer);
    static const char* const wanted[] = {"job-state", "job-printer-state-message"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(wanted), nullptr, wanted);
    const Response job = ask(connection, request);
    if (!job) {
        // A server that keeps no history forgets a job as soon as it is done.
        if (!connection.timedOut() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            return Outcome{true, {}};
        }
        return failure(withReason(
            QStringLiteral("プリンタ「%1」の印刷ジョブがどうなったか確かめられませんでした。")
                .arg(shown),
            connection.lastError()));
    }
    const int state = integer(job.get(), "job-state", IPP_JSTATE_PENDING);
    if (state == IPP_JSTATE_COMPLETED) {
        return Outcome{true, {}};
    }
    QString reason = text(job.get(), "job-printer-state-message");
    const std::optional<PrinterState> printerNow = printerState(connection, printer);
    if (reason.isEmpty() && printerNow) {
        reason = printerNow->message;
    }
    switch (state) {
    case IPP_JSTATE_ABORTED:
        return failure(
            withReason(QStringLiteral("プリンタ「%1」が印刷を中止しました。").arg(shown), reason));
    case IPP_JSTATE_CANCELED:
        return failure(withReason(
            QStringLiteral("プリンタ「%1」の印刷ジョブが取り消されました。").arg(shown), reason));
    case IPP_JSTATE_STOPPED:
        return failure(stoppedText(shown, reason));
    case IPP_JSTATE_HELD:
        return failure(withReason(
            QStringLiteral("プリンタ「%1」で印刷できず、印刷ジョブは保留されました。").arg(shown),
            reason));
    default:
        // A job waiting on a printer that has stopped waits for good.
        if (printerNow && printerNow->state == IPP_PSTATE_STOPPED) {
            return failure(stoppedText(shown, reason));
        }
        return std::nullopt;
    }
}

void submitAndFollow(const Mailbox& mailbox, const QByteArray& printer, const QByteArray& pdf,
                     const QByteArray& title) {
    const QString notSent = QStringLiteral("印刷ジョブをプリンタに送れませんでした。");
    Connection connection;
    if (!connection.http()) {
        tellEnded(mailbox, failure(withReason(notSent, connection.lastError())));
        return;
    }
    const int id =
        cupsCreateJob(connection.http(), printer.constData(), title.constData(), 0, nullptr);
    if (id == 0) {
        tellEnded(mailbox, failure(withReason(notSent, connection.lastError())));
        return;
    }
    const bool sent =
        cupsStartDocument(connection.http(), printer.constData(), id, title.constData(),
                          CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(connection.http(), pdf.constData(), pdf.size()) ==
            HTTP_STATUS_CONTINUE &&
        cupsFinishDocument(connection.http(), printer.constData()) <= IPP_STATUS_OK_CONFLICTING;
    if (!sent) {
        const QString reason = connection.lastError();
        // A job without its whole document must not print; a second connection, since this
        // one may be in the middle of a request.
        Connection cleanup;
        if (cleanup.http()) {
            cupsCancelJob2(cleanup.http(), printer.constData(), id, 0);
        }
        tellEnded(mailbox, failure(withReason(notSent, reason)));
        return;
    }
    tell(mailbox, [](CupsJob* job) { emit job->accepted(); });

    for (;;) {
        {
            std::unique_lock lock(mailbox->mutex);
            if (mailbox->wake.wait_for(lock, FollowInterval, [&] { return !mailbox->job; })) {
                return;
            }
        }
        if (const std::optional<Outcome> end = jobEnd(connection, printer, id)) {
            tellEnded(mailbox, *end);
            return;
        }
    }
}

} // namespace

CupsJob::CupsJob(QObject* parent) : QObject(parent), mailbox_(std::make_shared<CupsJobMailbox>()) {
    mailbox_->job = this;
}

CupsJob::~CupsJob() {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->job = nullptr;
    mailbox_->wake.notify_all();
}

// The threads are left to end by themselves: a server that does not answer holds one for the
// time limit at most, and the mailbox tells it that no one waits for its answer any more.
void CupsJob::checkDefaultPrinter() {
    std::thread([mailbox = mailbox_] { findDefaultPrinter(mailbox); }).detach();
}

void CupsJob::submit(const QString& printer, const QByteArray& pdf, const QString& title) {
    std::thread([mailbox = mailbox_, printer = printer.toUtf8(), pdf, title = title.toUtf8()] {
        submitAndFollow(mailbox, printer, pdf, title);
    }).detach();
}

} // namespace kokoro::ui
