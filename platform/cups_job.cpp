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
#include <type_traits>
#include <utility>
#include <vector>

namespace kokoro::platform {

namespace {

// A print queue as the user chose it: the queue, the instance of lpoptions, if any, and the
// options saved for that instance.
struct Destination {
    QByteArray queue;
    QByteArray instance;
    std::vector<std::pair<QByteArray, QByteArray>> options;

    // As lp names it: "queue/instance".
    QString shown() const {
        return QString::fromUtf8(instance.isEmpty() ? queue : queue + '/' + instance);
    }
    QByteArray option(const char* name) const {
        for (const auto& [key, value] : options) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
};

} // namespace

// What a job's threads share with it: the job, until it is deleted, and the printer found.
struct CupsJobMailbox {
    std::mutex mutex;
    std::condition_variable wake;
    CupsJob* job = nullptr;
    Destination destination;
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

// libcups keeps its last error and its password callback for each thread apart: a call's
// thread notes what it needs to know of them.
thread_local bool serverTimedOut = false;
thread_local bool signInAsked = false;

// libcups would ask for a password on the terminal the program was started from, and wait
// there for good: printing gives none, and says that the printer wants a sign-in.
const char* refuseSignIn(const char*, http_t*, const char*, const char*, void*) {
    signInAsked = true;
    return nullptr;
}

// How a call to the server ended, as its thread saw it.
struct CallEnd {
    ipp_status_t status = IPP_STATUS_OK;
    QString message;
    // One wait for the server passed the time limit.
    bool timedOut = false;
    bool signInAsked = false;
};

template <typename Result> struct Called {
    Result result;
    CallEnd end;
};

// Runs a call to libcups on a thread of its own and waits for it, name lookups and slow
// answers included, for the time limit at most: its result, or none when it had not ended
// by then. A call that has not ended is left to end by itself, holding what it works on (the
// connection) and the never-freed library; no one reads its result, and the program may end
// without it.
template <typename Call>
auto withinTimeLimit(const CupsLibrary& cups, Call call)
    -> std::optional<Called<std::invoke_result_t<Call&>>> {
    using Result = std::invoke_result_t<Call&>;
    struct Answer {
        std::mutex mutex;
        std::condition_variable told;
        std::optional<Called<Result>> called;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([library = &cups, answer, call = std::move(call)]() mutable {
        library->setPasswordCallback(refuseSignIn, nullptr);
        serverTimedOut = false;
        signInAsked = false;
        Result result = call();
        CallEnd end{library->lastError(), QString::fromUtf8(library->lastErrorString()),
                    serverTimedOut, signInAsked};
        const std::lock_guard lock(answer->mutex);
        answer->called.emplace(Called<Result>{std::move(result), std::move(end)});
        answer->told.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    answer->told.wait_for(lock, std::chrono::seconds(PrintJob::TimeoutSeconds),
                          [&] { return answer->called.has_value(); });
    std::optional<Called<Result>> called = std::move(answer->called);
    return called;
}

// Whether the server let the time pass: the whole call, or one wait within it.
template <typename Result> bool silent(const std::optional<Called<Result>>& called) {
    return !called || called->end.timedOut;
}

// The failure of a call, with CUPS's reason, or the silence.
template <typename Result>
PrintOutcome failed(PrintFailure failure, const QString& printer,
                    const std::optional<Called<Result>>& called) {
    if (silent(called)) {
        return {failure, printer, {}, true};
    }
    return {failure, printer, called->end.message};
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
            cups.setTimeout(http_, PrintJob::TimeoutSeconds, &Connection::giveUp, nullptr);
        }
    }
    ~Connection() {
        if (http_) {
            cups_.close(http_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }

private:
    // Called on the thread that waits.
    static int giveUp(http_t*, void*) {
        serverTimedOut = true;
        return 0;
    }

    const CupsLibrary& cups_;
    http_t* http_;
};

using SharedConnection = std::shared_ptr<Connection>;

// A connection, or the outcome that stops the print: a server that cannot be reached in time,
// or, where none answers at all, noServer.
struct Connected {
    SharedConnection connection;
    std::optional<PrintOutcome> failure;
};

Connected connectToServer(const CupsLibrary& cups, PrintFailure noServer, const QString& printer) {
    const auto called =
        withinTimeLimit(cups, [library = &cups] { return std::make_shared<Connection>(*library); });
    if (!called) {
        PrintOutcome unreachable(PrintFailure::ServerUnreachable, printer, {});
        unreachable.server = QString::fromUtf8(cups.server());
        return {nullptr, unreachable};
    }
    if (!called->result->http()) {
        return {nullptr, PrintOutcome(noServer, printer, {})};
    }
    return {called->result, std::nullopt};
}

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

// The server's answer to a request, within the time limit: none as the result when the
// server refused the request or did not answer.
std::optional<Called<std::shared_ptr<Response>>>
ask(const CupsLibrary& cups, const SharedConnection& connection, ipp_t* request) {
    return withinTimeLimit(cups,
                           [library = &cups, connection, request]() -> std::shared_ptr<Response> {
                               auto response = std::make_shared<Response>(
                                   *library, library->doRequest(connection->http(), request, "/"));
                               if (library->lastError() > IPP_STATUS_OK_CONFLICTING) {
                                   return nullptr;
                               }
                               return response;
                           });
}

// The paper of a PWG or a legacy name ("iso_a5_148x210mm", "A5"); none when unknown here.
std::optional<QPageSize> paperNamed(const CupsLibrary& cups, const QByteArray& media) {
    if (media.isEmpty()) {
        return std::nullopt;
    }
    const pwg_media_t* paper = cups.mediaForPwg(media.constData());
    if (!paper) {
        paper = cups.mediaForLegacy(media.constData());
    }
    if (!paper) {
        return std::nullopt;
    }
    return QPageSize(QSizeF(paper->width / 100.0, paper->length / 100.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

struct PrinterState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
    QByteArray media;
};

ipp_t* printerStateRequest(const CupsLibrary& cups, const QByteArray& printer) {
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs", "media-default"};
    ipp_t* request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(cups, printer).constData());
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    std::size(wanted), nullptr, wanted);
    return request;
}

PrinterState printerState(const Response& response) {
    PrinterState state;
    state.state = response.integer("printer-state", IPP_PSTATE_IDLE);
    state.accepting = response.flag("printer-is-accepting-jobs", true);
    state.message = response.text("printer-state-message");
    state.media = response.text("media-default").toUtf8();
    return state;
}

// The user's default destination, as lp finds it (LPDEST, PRINTER, lpoptions, then the
// server's default), with its instance's options.
std::optional<Destination> defaultDestination(const CupsLibrary& cups, http_t* http) {
    cups_dest_t* found = cups.getNamedDest(http, nullptr, nullptr);
    if (!found) {
        return std::nullopt;
    }
    Destination destination;
    destination.queue = QByteArray(found->name);
    destination.instance = found->instance ? QByteArray(found->instance) : QByteArray();
    for (int i = 0; i < found->num_options; ++i) {
        destination.options.emplace_back(QByteArray(found->options[i].name),
                                         QByteArray(found->options[i].value));
    }
    cups.freeDests(1, found);
    return destination;
}

void findDefaultPrinter(const Mailbox& mailbox) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(mailbox, failure(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    const Connected connected = connectToServer(*cups, PrintFailure::NoDefaultPrinter, {});
    if (connected.failure) {
        tellEnded(mailbox, *connected.failure);
        return;
    }
    const SharedConnection& connection = connected.connection;
    const auto found = withinTimeLimit(
        *cups, [cups, connection] { return defaultDestination(*cups, connection->http()); });
    if (silent(found)) {
        tellEnded(mailbox, failure(PrintFailure::ServerSilent));
        return;
    }
    if (!found->result) {
        tellEnded(mailbox, failure(PrintFailure::NoDefaultPrinter));
        return;
    }
    const Destination& destination = *found->result;
    const QString shown = destination.shown();
    const auto asked = ask(*cups, connection, printerStateRequest(*cups, destination.queue));
    if (silent(asked)) {
        tellEnded(mailbox, failure(PrintFailure::ServerSilent));
        return;
    }
    if (!asked->result) {
        if (asked->end.status == IPP_STATUS_ERROR_NOT_FOUND) {
            tellEnded(mailbox, failure(PrintFailure::NoDefaultPrinter));
        } else {
            tellEnded(mailbox, failed(PrintFailure::PrinterStateUnknown, shown, asked));
        }
        return;
    }
    const PrinterState state = printerState(*asked->result);
    // A queue that takes no jobs prints nothing, just as a stopped one.
    if (state.state == IPP_PSTATE_STOPPED || !state.accepting) {
        tellEnded(mailbox, failure(PrintFailure::PrinterStopped, shown, state.message));
        return;
    }
    // The paper the user chose for the destination, else the printer's own; a printer that
    // names no paper, or one unknown here, prints on A4.
    const QPageSize page =
        paperNamed(*cups, destination.option("media"))
            .value_or(paperNamed(*cups, state.media).value_or(QPageSize(QPageSize::A4)));
    {
        const std::lock_guard lock(mailbox->mutex);
        mailbox->destination = destination;
    }
    tell(mailbox, [shown, page](CupsJob* job) { emit job->printerReady(shown, page); });
}

// How a job that the printer took has ended: nothing while it is still on its way.
std::optional<PrintOutcome> jobEnd(const CupsLibrary& cups, const SharedConnection& connection,
                                   const QByteArray& printer, const QString& shown, int id) {
    static const char* const wanted[] = {"job-state", "job-printer-state-message"};
    ipp_t* request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(cups, printer).constData());
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    std::size(wanted), nullptr, wanted);
    const auto asked = ask(cups, connection, request);
    if (silent(asked)) {
        return failed(PrintFailure::JobStateUnknown, shown, asked);
    }
    if (!asked->result) {
        // A server that keeps no history forgets a job as soon as it has ended, printed or
        // not: that it is gone tells nothing of how it ended.
        if (asked->end.status == IPP_STATUS_ERROR_NOT_FOUND) {
            return failure(PrintFailure::JobVanished, shown);
        }
        return failed(PrintFailure::JobStateUnknown, shown, asked);
    }
    const Response& job = *asked->result;
    const int state = job.integer("job-state", IPP_JSTATE_PENDING);
    if (state == IPP_JSTATE_COMPLETED) {
        return PrintOutcome{};
    }
    QString reason = job.text("job-printer-state-message");
    const auto printerAsked = ask(cups, connection, printerStateRequest(cups, printer));
    std::optional<PrinterState> printerNow;
    if (!silent(printerAsked) && printerAsked->result) {
        printerNow = printerState(*printerAsked->result);
    }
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

// A job that the printer did not take whole: why, the printer's wish for a sign-in first.
template <typename Result>
PrintOutcome notTaken(const QString& shown, const std::optional<Called<Result>>& called) {
    if (!silent(called) &&
        (called->end.signInAsked || called->end.status == IPP_STATUS_ERROR_NOT_AUTHORIZED)) {
        return failure(PrintFailure::NeedsSignIn, shown);
    }
    return failed(PrintFailure::NotSent, shown, called);
}

void submitAndFollow(const Mailbox& mailbox, const Destination& destination, const QByteArray& pdf,
                     const QByteArray& title) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(mailbox, failure(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    const QString shown = destination.shown();
    const QByteArray& printer = destination.queue;
    const Connected connected = connectToServer(*cups, PrintFailure::NotSent, shown);
    if (connected.failure) {
        tellEnded(mailbox, *connected.failure);
        return;
    }
    const SharedConnection& connection = connected.connection;
    const auto created = withinTimeLimit(*cups, [cups, connection, destination, title] {
        // The instance's options, as lp gives them.
        std::vector<cups_option_t> options;
        for (const auto& [name, value] : destination.options) {
            options.push_back({const_cast<char*>(name.constData()),    // NOLINT: libcups' type
                               const_cast<char*>(value.constData())}); // NOLINT
        }
        return cups->createJob(connection->http(), destination.queue.constData(), title.constData(),
                               static_cast<int>(options.size()), options.data());
    });
    if (silent(created) || created->result == 0) {
        tellEnded(mailbox, notTaken(shown, created));
        return;
    }
    const int id = created->result;
    const auto sent = withinTimeLimit(*cups, [cups, connection, printer, id, title, pdf] {
        return cups->startDocument(connection->http(), printer.constData(), id, title.constData(),
                                   CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
               cups->writeRequestData(connection->http(), pdf.constData(), pdf.size()) ==
                   HTTP_STATUS_CONTINUE &&
               cups->finishDocument(connection->http(), printer.constData()) <=
                   IPP_STATUS_OK_CONFLICTING;
    });
    if (silent(sent) || !sent->result) {
        // A job without its whole document must not print; a second connection, since the
        // first may be in the middle of a request.
        const Connected cleanup = connectToServer(*cups, PrintFailure::NotSent, shown);
        if (cleanup.connection) {
            withinTimeLimit(*cups, [cups, connection = cleanup.connection, printer, id] {
                return cups->cancelJob2(connection->http(), printer.constData(), id, 0);
            });
        }
        tellEnded(mailbox, notTaken(shown, sent));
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
        if (const std::optional<PrintOutcome> end = jobEnd(*cups, connection, printer, shown, id)) {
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

void CupsJob::submit(const QByteArray& pdf, const QString& title) {
    Destination destination;
    {
        const std::lock_guard lock(mailbox_->mutex);
        destination = mailbox_->destination;
    }
    std::thread([mailbox = mailbox_, destination = std::move(destination), pdf,
                 title = title.toUtf8()] {
        submitAndFollow(mailbox, destination, pdf, title);
    }).detach();
}

} // namespace kokoro::platform
