// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#include "cups_job.h"

#include "cups_library.h"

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

namespace kokoro::platform {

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

// Runs an answer on the job's thread, unless the job has gone meanwhile.
void tell(const Mailbox& mailbox, std::function<void(CupsJob*)> answer) {
    const std::lock_guard lock(mailbox->mutex);
    if (CupsJob* job = mailbox->job) {
        QMetaObject::invokeMethod(
            job, [job, answer = std::move(answer)] { answer(job); }, Qt::QueuedConnection);
    }
}

void tellEnded(const Mailbox& mailbox, const PrintOutcome& outcome) {
    tell(mailbox, [outcome](CupsJob* job) { emit job->ended(outcome); });
}

PrintOutcome failure(PrintFailure failure, const QString& printer = {},
                     const QString& reason = {}) {
    return {failure, printer, reason};
}

// A connection to the CUPS server named by the environment and client.conf, on which every
// wait for the server ends after the time limit.
class Connection {
public:
    explicit Connection(const CupsLibrary& cups)
        : cups_(cups),
          http_(cups.connect2(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                              PrintJob::TimeoutSeconds * 1000, nullptr)) {
        if (http_) {
            cups.setTimeout(http_, PrintJob::TimeoutSeconds, &Connection::giveUp, this);
        }
    }
    ~Connection() {
        if (http_) {
            cups_.close(http_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const CupsLibrary& cups() const { return cups_; }
    http_t* http() const { return http_; }
    bool timedOut() const { return timedOut_; }

    // The failure of the last call on this connection, with CUPS's reason or the silence.
    PrintOutcome failed(PrintFailure failure, const QString& printer) const {
        if (timedOut_) {
            return {failure, printer, {}, true};
        }
        return {failure, printer, QString::fromUtf8(cups_.lastErrorString())};
    }

private:
    static int giveUp(http_t*, void* self) {
        static_cast<Connection*>(self)->timedOut_ = true;
        return 0;
    }

    const CupsLibrary& cups_;
    http_t* http_;
    bool timedOut_ = false;
};

QByteArray printerUri(const CupsLibrary& cups, const QByteArray& printer) {
    char uri[HTTP_MAX_URI];
    cups.assembleUriF(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                      cups.port(), "/printers/%s", printer.constData());
    return QByteArray(uri);
}

// An answer of the server, deleted by the library that made it.
class Response {
public:
    Response(const CupsLibrary& cups, ipp_t* response) : cups_(cups), response_(response) {}
    ~Response() {
        if (response_) {
            cups_.deleteMessage(response_);
        }
    }
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;

    explicit operator bool() const { return response_ != nullptr; }

    QString text(const char* name) const {
        ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_ZERO);
        return attribute ? QString::fromUtf8(cups_.getString(attribute, 0, nullptr)) : QString();
    }

    int integer(const char* name, int absent) const {
        ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_ZERO);
        return attribute ? cups_.getInteger(attribute, 0) : absent;
    }

    // A boolean that the server may leave out.
    bool flag(const char* name, bool absent) const {
        ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_BOOLEAN);
        return attribute ? cups_.getBoolean(attribute, 0) != 0 : absent;
    }

private:
    const CupsLibrary& cups_;
    ipp_t* response_;
};

// The answer to a request, or none when the server refused it or did not answer.
std::unique_ptr<Response> ask(Connection& connection, ipp_t* request) {
    const CupsLibrary& cups = connection.cups();
    auto response =
        std::make_unique<Response>(cups, cups.doRequest(connection.http(), request, "/"));
    if (!*response || cups.lastError() > IPP_STATUS_OK_CONFLICTING) {
        return nullptr;
    }
    return response;
}

struct PrinterState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
    QPageSize page;
};

// The printer's state; nothing when it cannot be learned, cupsLastError() telling why.
std::optional<PrinterState> printerState(Connection& connection, const QByteArray& printer) {
    const CupsLibrary& cups = connection.cups();
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs", "media-default"};
    ipp_t* request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(cups, printer).constData());
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    std::size(wanted), nullptr, wanted);
    const std::unique_ptr<Response> response = ask(connection, request);
    if (!response) {
        return std::nullopt;
    }
    PrinterState state;
    state.state = response->integer("printer-state", IPP_PSTATE_IDLE);
    state.accepting = response->flag("printer-is-accepting-jobs", true);
    state.message = response->text("printer-state-message");
    // A printer that names no paper, or one unknown here, prints on A4.
    state.page = QPageSize(QPageSize::A4);
    const QByteArray media = response->text("media-default").toUtf8();
    if (const pwg_media_t* paper = media.isEmpty() ? nullptr : cups.mediaForPwg(media)) {
        state.page = QPageSize(QSizeF(paper->width / 100.0, paper->length / 100.0),
                               QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return state;
}

void findDefaultPrinter(const Mailbox& mailbox) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(mailbox, failure(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    Connection connection(*cups);
    if (!connection.http()) {
        tellEnded(mailbox, failure(PrintFailure::NoDefaultPrinter));
        return;
    }
    // The user's choice (LPDEST, PRINTER, lpoptions) first, then the server's default.
    const char* name = cups->getDefault2(connection.http());
    if (!name) {
        tellEnded(mailbox, failure(connection.timedOut() ? PrintFailure::ServerSilent
                                                         : PrintFailure::NoDefaultPrinter));
        return;
    }
    const QByteArray printer(name);
    const QString shown = QString::fromUtf8(printer);
    const std::optional<PrinterState> state = printerState(connection, printer);
    if (!state) {
        if (connection.timedOut()) {
            tellEnded(mailbox, failure(PrintFailure::ServerSilent));
        } else if (cups->lastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            tellEnded(mailbox, failure(PrintFailure::NoDefaultPrinter));
        } else {
            tellEnded(mailbox, connection.failed(PrintFailure::PrinterStateUnknown, shown));
        }
        return;
    }
    // A queue that takes no jobs prints nothing, just as a stopped one.
    if (state->state == IPP_PSTATE_STOPPED || !state->accepting) {
        tellEnded(mailbox, failure(PrintFailure::PrinterStopped, shown, state->message));
        return;
    }
    tell(mailbox,
         [shown, page = state->page](CupsJob* job) { emit job->printerReady(shown, page); });
}

// How a job that the printer took has ended: nothing while it is still on its way.
std::optional<PrintOutcome> jobEnd(Connection& connection, const QByteArray& printer, int id) {
    const CupsLibrary& cups = connection.cups();
    const QString shown = QString::fromUtf8(printer);
    static const char* const wanted[] = {"job-state", "job-printer-state-message"};
    ipp_t* request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(cups, printer).constData());
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    std::size(wanted), nullptr, wanted);
    const std::unique_ptr<Response> job = ask(connection, request);
    if (!job) {
        // A server that keeps no history forgets a job as soon as it is done.
        if (!connection.timedOut() && cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            return PrintOutcome{};
        }
        return connection.failed(PrintFailure::JobStateUnknown, shown);
    }
    const int state = job->integer("job-state", IPP_JSTATE_PENDING);
    if (state == IPP_JSTATE_COMPLETED) {
        return PrintOutcome{};
    }
    QString reason = job->text("job-printer-state-message");
    const std::optional<PrinterState> printerNow = printerState(connection, printer);
    if (reason.isEmpty() && printerNow) {
        reason = printerNow->message;
    }
    switch (state) {
    case IPP_JSTATE_ABORTED:
        return failure(PrintFailure::Aborted, shown, reason);
    case IPP_JSTATE_CANCELED:
        return failure(PrintFailure::Cancelled, shown, reason);
    case IPP_JSTATE_STOPPED:
        return failure(PrintFailure::PrinterStopped, shown, reason);
    case IPP_JSTATE_HELD:
        return failure(PrintFailure::Held, shown, reason);
    default:
        // A job waiting on a printer that has stopped waits for good.
        if (printerNow && printerNow->state == IPP_PSTATE_STOPPED) {
            return failure(PrintFailure::PrinterStopped, shown, reason);
        }
        return std::nullopt;
    }
}

void submitAndFollow(const Mailbox& mailbox, const QByteArray& printer, const QByteArray& pdf,
                     const QByteArray& title) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(mailbox, failure(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    const QString shown = QString::fromUtf8(printer);
    Connection connection(*cups);
    if (!connection.http()) {
        tellEnded(mailbox, connection.failed(PrintFailure::NotSent, shown));
        return;
    }
    const int id =
        cups->createJob(connection.http(), printer.constData(), title.constData(), 0, nullptr);
    if (id == 0) {
        tellEnded(mailbox, connection.failed(PrintFailure::NotSent, shown));
        return;
    }
    const bool sent =
        cups->startDocument(connection.http(), printer.constData(), id, title.constData(),
                            CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
        cups->writeRequestData(connection.http(), pdf.constData(), pdf.size()) ==
            HTTP_STATUS_CONTINUE &&
        cups->finishDocument(connection.http(), printer.constData()) <= IPP_STATUS_OK_CONFLICTING;
    if (!sent) {
        const PrintOutcome notSent = connection.failed(PrintFailure::NotSent, shown);
        // A job without its whole document must not print; a second connection, since this
        // one may be in the middle of a request.
        Connection cleanup(*cups);
        if (cleanup.http()) {
            cups->cancelJob2(cleanup.http(), printer.constData(), id, 0);
        }
        tellEnded(mailbox, notSent);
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
        if (const std::optional<PrintOutcome> end = jobEnd(connection, printer, id)) {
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

} // namespace kokoro::platform
