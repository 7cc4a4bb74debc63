// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#include "cups_job.h"

#include "bounded_call.h"
#include "cups_connection.h"
#include "cups_events.h"
#include "cups_library.h"
#include "cups_request.h"
#include "print_policy.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <QSizeF>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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

// What a job's threads share with it: the job, until it is deleted, the printer found, and the
// worker that makes the job's calls to the server.
struct CupsJobMailbox {
    std::mutex mutex;
    std::condition_variable wake;
    CupsJob* job = nullptr;
    Destination destination;
    // Used by one of the job's threads at a time: the check, then the print.
    BoundedCall calls{std::chrono::seconds(PrintJob::TimeoutSeconds)};
};

namespace {

using Mailbox = std::shared_ptr<CupsJobMailbox>;

// How often a job is asked how it stands while it waits or prints.
constexpr std::chrono::milliseconds FollowInterval{500};

// Runs an answer on the job's thread, unless the job has gone meanwhile. The answer starts by
// taking the mailbox's lock, which the telling thread holds until Qt has let go of the answer:
// the answer then ends on the job's thread, in the order that the thread sanitizer sees, and
// not on a thread that Qt's own, unseen reference count lets go of it on.
void tell(const Mailbox& mailbox, std::function<void(CupsJob*)> answer) {
    const std::lock_guard lock(mailbox->mutex);
    if (CupsJob* job = mailbox->job) {
        QMetaObject::invokeMethod(
            job,
            [mailbox, answer = std::move(answer)] {
                CupsJob* told = nullptr;
                {
                    const std::lock_guard taken(mailbox->mutex);
                    told = mailbox->job;
                }
                if (told != nullptr) {
                    answer(told);
                }
            },
            Qt::QueuedConnection);
    }
}

void tellEnded(const Mailbox& mailbox, const PrintOutcome& outcome) {
    tell(mailbox, [outcome](CupsJob* job) { emit job->ended(outcome); });
}

PrintOutcome failure(PrintFailure failure, const QString& printer = {},
                     const QString& reason = {}) {
    return {failure, printer, reason};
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

// Connects, or gives the outcome that stops the print: a server that cannot be reached in time,
// or, where none answers at all, noServer.
std::optional<PrintOutcome> connect(const CupsLibrary& cups, CupsConnection& connection,
                                    PrintFailure noServer, const QString& printer) {
    switch (connection.open()) {
    case CupsConnection::Opened::Yes:
        return std::nullopt;
    case CupsConnection::Opened::Refused:
        return PrintOutcome(noServer, printer, {});
    case CupsConnection::Opened::TimedOut:
        break;
    }
    PrintOutcome unreachable(PrintFailure::ServerUnreachable, printer, {});
    unreachable.server = QString::fromUtf8(cups.server());
    return unreachable;
}

// The size of a PWG or a legacy paper name ("iso_a5_148x210mm", "A5"), in millimetres; none
// when unknown here.
std::optional<QSizeF> paperNamed(const CupsLibrary& cups, const QByteArray& media) {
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
    return QSizeF(paper->width / 100.0, paper->length / 100.0);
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
    CupsConnection connection(*cups, mailbox->calls);
    if (const auto stopped = connect(*cups, connection, PrintFailure::NoDefaultPrinter, {})) {
        tellEnded(mailbox, *stopped);
        return;
    }
    const auto found =
        connection.call([cups](http_t* http) { return defaultDestination(*cups, http); });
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
    const QPageSize page =
        paperFor(paperNamed(*cups, destination.option("media")), paperNamed(*cups, state.media));
    {
        const std::lock_guard lock(mailbox->mutex);
        mailbox->destination = destination;
    }
    tell(mailbox, [shown, page](CupsJob* job) { emit job->printerReady(shown, page); });
}

// The printer's state now; none when the server does not say.
std::optional<PrinterState> printerNow(const CupsLibrary& cups, CupsConnection& connection,
                                       const QByteArray& printer) {
    const auto asked = ask(cups, connection, printerStateRequest(cups, printer));
    if (silent(asked) || !asked->result) {
        return std::nullopt;
    }
    return printerState(*asked->result);
}

// How a job that the printer took has ended: nothing while it is still on its way.
std::optional<PrintOutcome> jobEnd(const CupsLibrary& cups, CupsConnection& connection,
                                   const QByteArray& printer, const QString& shown, int id) {
    static const char* const wanted[] = {"job-state", "job-state-reasons",
                                         "job-printer-state-message"};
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
    const QStringList reasons =
        texts(cups, cups.findAttribute(job.message(), "job-state-reasons", IPP_TAG_ZERO));
    if (jobOutcome(state, reasons, std::nullopt) == PrintFailure::None) {
        return PrintOutcome{};
    }
    // The printer's own state tells more: whether a waiting job waits for good, and the reason
    // where the job gives none. A server that does not say is asked again on the next round.
    const std::optional<PrinterState> printerStateNow = printerNow(cups, connection, printer);
    const std::optional<PrintFailure> end = jobOutcome(
        state, reasons, printerStateNow ? std::optional(printerStateNow->state) : std::nullopt);
    if (!end) {
        return std::nullopt;
    }
    QString reason = job.text("job-printer-state-message");
    if (reason.isEmpty() && printerStateNow) {
        reason = printerStateNow->message;
    }
    return failure(*end, shown, reason);
}

// How a job that the server has forgotten ended, by the last event of its own; none where no
// event tells.
std::optional<PrintOutcome> endFromEvents(const CupsLibrary& cups, CupsConnection& connection,
                                          const QByteArray& printer, const QString& shown,
                                          int subscription, int id) {
    const std::optional<JobEvent> event =
        finalJobEvent(cups, connection, printer, subscription, id);
    if (!event) {
        return std::nullopt;
    }
    const std::optional<PrintFailure> end = jobOutcome(event->state, event->reasons, std::nullopt);
    if (!end) {
        return std::nullopt;
    }
    if (*end == PrintFailure::None) {
        return PrintOutcome{};
    }
    QString reason = event->message;
    if (reason.isEmpty()) {
        if (const std::optional<PrinterState> printerStateNow =
                printerNow(cups, connection, printer)) {
            reason = printerStateNow->message;
        }
    }
    return failure(*end, shown, reason);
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

// A connection that a call has left is never used again, as the call may still be in it: the
// next call goes on a new one. Whether the connection in use now is usable.
bool renewLeftConnection(const CupsLibrary& cups, std::unique_ptr<CupsConnection>& connection,
                         BoundedCall& calls) {
    if (connection->usable()) {
        return true;
    }
    connection = std::make_unique<CupsConnection>(cups, calls);
    return connection->open() == CupsConnection::Opened::Yes;
}

// Cancels a job that must not print: whether the server said that the job is cancelled.
bool cancelJob(const CupsLibrary& cups, std::unique_ptr<CupsConnection>& connection,
               BoundedCall& calls, const QByteArray& printer, int id) {
    if (!renewLeftConnection(cups, connection, calls)) {
        return false;
    }
    const auto cancelled = connection->call([cups = &cups, printer, id](http_t* http) {
        return cups->cancelJob2(http, printer.constData(), id, 0);
    });
    return !silent(cancelled) && cancelled->result <= IPP_STATUS_OK_CONFLICTING;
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
    auto connection = std::make_unique<CupsConnection>(*cups, mailbox->calls);
    if (const auto stopped = connect(*cups, *connection, PrintFailure::NotSent, shown)) {
        tellEnded(mailbox, *stopped);
        return;
    }
    // Where the server forgets the job once it has ended, its events still tell how. The
    // subscription is ended on the way out, once the user has been told, on the connection in
    // use then.
    const int subscription = subscribeToJobs(*cups, *connection, printer);
    const auto unsubscribeAtEnd = qScopeGuard([&] {
        if (subscription != 0) {
            unsubscribe(*cups, *connection, printer, subscription);
        }
    });
    const auto created = connection->call([cups, destination, title](http_t* http) {
        // The instance's options, as lp gives them.
        std::vector<cups_option_t> options;
        for (const auto& [name, value] : destination.options) {
            options.push_back({const_cast<char*>(name.constData()),    // NOLINT: libcups' type
                               const_cast<char*>(value.constData())}); // NOLINT
        }
        return cups->createJob(http, destination.queue.constData(), title.constData(),
                               static_cast<int>(options.size()), options.data());
    });
    if (silent(created) || created->result == 0) {
        tellEnded(mailbox, notTaken(shown, created));
        return;
    }
    const int id = created->result;
    const auto sent = connection->call([cups, printer, id, title, pdf](http_t* http) {
        return cups->startDocument(http, printer.constData(), id, title.constData(),
                                   CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
               cups->writeRequestData(http, pdf.constData(), pdf.size()) == HTTP_STATUS_CONTINUE &&
               cups->finishDocument(http, printer.constData()) <= IPP_STATUS_OK_CONFLICTING;
    });
    if (silent(sent) || !sent->result) {
        // A job without its whole document must not print.
        cancelJob(*cups, connection, mailbox->calls, printer, id);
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
        if (!renewLeftConnection(*cups, connection, mailbox->calls)) {
            tellEnded(mailbox, PrintOutcome(PrintFailure::JobStateUnknown, shown, {}, true));
            return;
        }
        if (std::optional<PrintOutcome> end = jobEnd(*cups, *connection, printer, shown, id)) {
            if (jobWaitsAfter(end->failure)) {
                // The user is told that the card did not print: the job must not print later.
                end->mayStillPrint = !cancelJob(*cups, connection, mailbox->calls, printer, id);
            } else if (end->failure == PrintFailure::JobVanished && subscription != 0) {
                end = endFromEvents(*cups, *connection, printer, shown, subscription, id)
                          .value_or(*end);
            }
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
