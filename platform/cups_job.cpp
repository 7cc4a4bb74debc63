// A print job on CUPS: the default printer checked, the document handed over, the job followed.
#include "cups_job.h"

#include "bounded_call.h"
#include "cups_connection.h"
#include "cups_events.h"
#include "cups_library.h"
#include "cups_request.h"
#include "print_policy.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSizeF>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kokoro::platform {

namespace {

// A print queue as the user chose it: the queue, the instance of lpoptions, if any, and the
// options saved for that instance; where the queue is a class, its member printers.
struct Destination {
    QByteArray queue;
    QByteArray instance;
    std::vector<std::pair<QByteArray, QByteArray>> options;
    QByteArrayList members;

    // As lp names it: "queue/instance".
    QString lpName() const {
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

// What a job shares with its threads: the job to tell, until it is deleted; the printer found;
// the worker that makes the job's calls to the server; and how many of its threads still run.
struct CupsJobSession {
    std::mutex mutex;
    std::condition_variable wake;
    CupsJob* job = nullptr;
    Destination destination;
    int threads = 0;
    // Used by one of the job's threads at a time: the check, then the print.
    BoundedCall calls{std::chrono::seconds(PrintJob::TimeoutSeconds)};
};

namespace {

using Session = std::shared_ptr<CupsJobSession>;

// How often a job is asked how it stands while it waits or prints.
constexpr std::chrono::milliseconds FollowInterval{500};

// Runs work on a thread of its own, counted in the session while it runs.
void startThread(const Session& session, std::function<void(const Session&)> work) {
    {
        const std::lock_guard lock(session->mutex);
        ++session->threads;
    }
    std::thread([session, work = std::move(work)] {
        work(session);
        const std::lock_guard lock(session->mutex);
        --session->threads;
        session->wake.notify_all();
    }).detach();
}

// Runs an answer on the job's thread, unless the job has gone meanwhile. The answer starts by
// taking the session's lock, which the telling thread holds until Qt has let go of the answer:
// the answer then ends on the job's thread, in the order that the thread sanitizer sees, and
// not on a thread that Qt's own, unseen reference count lets go of it on.
void tell(const Session& session, std::function<void(CupsJob*)> answer) {
    const std::lock_guard lock(session->mutex);
    if (CupsJob* job = session->job) {
        QMetaObject::invokeMethod(
            job,
            [session, answer = std::move(answer)] {
                CupsJob* told = nullptr;
                {
                    const std::lock_guard taken(session->mutex);
                    told = session->job;
                }
                if (told != nullptr) {
                    answer(told);
                }
            },
            Qt::QueuedConnection);
    }
}

void tellEnded(const Session& session, const PrintOutcome& outcome) {
    tell(session, [outcome](CupsJob* job) { emit job->ended(outcome); });
}

PrintOutcome outcomeOf(PrintFailure failure, const QString& printer = {},
                       const QString& reason = {}) {
    return {failure, printer, reason};
}

// The outcome of a call that failed: CUPS's reason, or that the call timed out.
template <typename Result>
PrintOutcome failedCall(PrintFailure failure, const QString& printer,
                        const std::optional<Called<Result>>& called) {
    if (timedOut(called)) {
        return {failure, printer, {}, true};
    }
    return {failure, printer, called->end.message};
}

// Connects, or gives the outcome that stops the print: a server that cannot be reached in time,
// or, where none answers at all, noServer.
std::optional<PrintOutcome> connect(CupsConnection& connection, PrintFailure noServer,
                                    const QString& printer) {
    switch (connection.open()) {
    case CupsConnection::Opened::Yes:
        return std::nullopt;
    case CupsConnection::Opened::Refused:
        return PrintOutcome(noServer, printer, {});
    case CupsConnection::Opened::TimedOut:
        break;
    }
    PrintOutcome unreachable(PrintFailure::ServerUnreachable, printer, {});
    unreachable.server = QString::fromUtf8(connection.cups().server());
    return unreachable;
}

// The connection in use, renewed where a call has abandoned it: an abandoned connection is
// never used again, as the call may still be in it. Unusable where the renewal failed.
CupsConnection& usableConnection(std::unique_ptr<CupsConnection>& connection) {
    if (!connection->usable()) {
        auto renewed = std::make_unique<CupsConnection>(connection->cups(), connection->calls());
        renewed->open();
        connection = std::move(renewed);
    }
    return *connection;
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

// What a queue tells of itself; a class names its member printers.
struct PrinterState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
    QByteArray media;
    QByteArrayList members;

    bool takesJobs() const { return state != IPP_PSTATE_STOPPED && accepting; }
};

Asked askPrinterState(CupsConnection& connection, const QByteArray& printer) {
    return askPrinter(connection, printer,
                      {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                       "media-default", "member-names"});
}

PrinterState printerState(const Response& response) {
    PrinterState state;
    state.state = response.integer("printer-state", IPP_PSTATE_IDLE);
    state.accepting = response.flag("printer-is-accepting-jobs", true);
    state.message = response.text("printer-state-message");
    state.media = response.text("media-default").toUtf8();
    for (const QString& member : response.texts("member-names")) {
        state.members << member.toUtf8();
    }
    return state;
}

// A class prints on its member printers, and CUPS reports it idle with no reason even when not
// one of them takes jobs, its jobs then waiting for good: it counts as stopped then, for the
// reason of its first member that gives one. Left as it is where a member's state is not known.
void judgeByMembers(CupsConnection& connection, PrinterState& queue) {
    if (queue.members.isEmpty()) {
        return;
    }
    QString reason;
    for (const QByteArray& member : std::as_const(queue.members)) {
        const Asked asked = askPrinterState(connection, member);
        if (timedOut(asked) || !asked->result) {
            return;
        }
        const PrinterState state = printerState(*asked->result);
        if (state.takesJobs()) {
            return;
        }
        if (reason.isEmpty()) {
            reason = state.message;
        }
    }
    queue.state = IPP_PSTATE_STOPPED;
    if (queue.message.isEmpty()) {
        queue.message = reason;
    }
}

// The queue's state now, a class's judged by its members; none when the server does not say.
std::optional<PrinterState> printerNow(CupsConnection& connection, const QByteArray& printer) {
    const Asked asked = askPrinterState(connection, printer);
    if (timedOut(asked) || !asked->result) {
        return std::nullopt;
    }
    PrinterState state = printerState(*asked->result);
    judgeByMembers(connection, state);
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

void findDefaultPrinter(const Session& session) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(session, outcomeOf(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    CupsConnection connection(*cups, session->calls);
    if (const auto stopped = connect(connection, PrintFailure::NoDefaultPrinter, {})) {
        tellEnded(session, *stopped);
        return;
    }
    const auto found =
        connection.call([cups](http_t* http) { return defaultDestination(*cups, http); });
    if (timedOut(found)) {
        tellEnded(session, outcomeOf(PrintFailure::ServerTimedOut));
        return;
    }
    if (!found->result) {
        tellEnded(session, outcomeOf(PrintFailure::NoDefaultPrinter));
        return;
    }
    Destination destination = *found->result;
    const QString name = destination.lpName();
    const Asked asked = askPrinterState(connection, destination.queue);
    if (timedOut(asked)) {
        tellEnded(session, outcomeOf(PrintFailure::ServerTimedOut));
        return;
    }
    if (!asked->result) {
        if (asked->end.status == IPP_STATUS_ERROR_NOT_FOUND) {
            tellEnded(session, outcomeOf(PrintFailure::NoDefaultPrinter));
        } else {
            tellEnded(session, failedCall(PrintFailure::PrinterStateUnknown, name, asked));
        }
        return;
    }
    PrinterState state = printerState(*asked->result);
    judgeByMembers(connection, state);
    // A queue that takes no jobs prints nothing, just as a stopped one.
    if (!state.takesJobs()) {
        tellEnded(session, outcomeOf(PrintFailure::PrinterStopped, name, state.message));
        return;
    }
    const QPageSize page =
        paperFor(paperNamed(*cups, destination.option("media")), paperNamed(*cups, state.media));
    destination.members = state.members;
    {
        const std::lock_guard lock(session->mutex);
        session->destination = destination;
    }
    tell(session, [name, page](CupsJob* job) { emit job->printerReady(name, page); });
}

// The subscriptions to the job events of the queue and of its members, by printer.
using Subscriptions = std::vector<std::pair<QByteArray, int>>;

Subscriptions subscribe(CupsConnection& connection, const Destination& destination) {
    Subscriptions subscriptions;
    for (const QByteArray& printer : QByteArrayList{destination.queue} + destination.members) {
        if (const int id = subscribeToJobs(connection, printer)) {
            subscriptions.emplace_back(printer, id);
        }
    }
    return subscriptions;
}

// Ends the subscriptions on a connection that can still be used; those that the server does
// not end in time are left to their lease, so that the end of a print is bounded.
void unsubscribeAll(std::unique_ptr<CupsConnection>& connection,
                    const Subscriptions& subscriptions) {
    for (const auto& [printer, id] : subscriptions) {
        if (!unsubscribe(usableConnection(connection), printer, id)) {
            return;
        }
    }
}

// How a job that the printer took has ended: nothing while it is still on its way.
std::optional<PrintOutcome> jobEnd(CupsConnection& connection, const QByteArray& printer,
                                   const QString& name, int id) {
    const Asked asked = askJob(connection, printer, id,
                               {"job-state", "job-state-reasons", "job-printer-state-message"});
    if (timedOut(asked)) {
        return failedCall(PrintFailure::JobStateUnknown, name, asked);
    }
    if (!asked->result) {
        // A server that keeps no history forgets a job as soon as it has ended, printed or
        // not: that it is gone tells nothing of how it ended.
        if (asked->end.status == IPP_STATUS_ERROR_NOT_FOUND) {
            return outcomeOf(PrintFailure::JobVanished, name);
        }
        return failedCall(PrintFailure::JobStateUnknown, name, asked);
    }
    const Response& job = *asked->result;
    const int state = job.integer("job-state", IPP_JSTATE_PENDING);
    const QStringList reasons = job.texts("job-state-reasons");
    if (jobOutcome(state, reasons, std::nullopt) == PrintFailure::None) {
        return PrintOutcome{};
    }
    // The printer's own state tells more: whether a waiting job waits for good, and the reason
    // where the job gives none. A server that does not say is asked again on the next round.
    const std::optional<PrinterState> printerStateNow = printerNow(connection, printer);
    const std::optional<PrintFailure> end = jobOutcome(
        state, reasons, printerStateNow ? std::optional(printerStateNow->state) : std::nullopt);
    if (!end) {
        return std::nullopt;
    }
    QString reason = job.text("job-printer-state-message");
    if (reason.isEmpty() && printerStateNow) {
        reason = printerStateNow->message;
    }
    return outcomeOf(*end, name, reason);
}

// How a job that the server has forgotten ended, by the last event of its own on any of the
// printers; none where no event tells.
std::optional<PrintOutcome> endFromEvents(CupsConnection& connection,
                                          const Subscriptions& subscriptions,
                                          const QByteArray& printer, const QString& name, int id) {
    std::optional<JobEvent> event;
    for (const auto& [where, subscription] : subscriptions) {
        if (!event) {
            event = finalJobEvent(connection, where, subscription, id);
        }
    }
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
        if (const std::optional<PrinterState> printerStateNow = printerNow(connection, printer)) {
            reason = printerStateNow->message;
        }
    }
    return outcomeOf(*end, name, reason);
}

// A job that the printer did not take whole: why, the printer's wish for a sign-in first.
template <typename Result>
PrintOutcome notTaken(const QString& name, const std::optional<Called<Result>>& called) {
    if (!timedOut(called) &&
        (called->end.signInAsked || called->end.status == IPP_STATUS_ERROR_NOT_AUTHORIZED)) {
        return outcomeOf(PrintFailure::NeedsSignIn, name);
    }
    return failedCall(PrintFailure::NotSent, name, called);
}

// Cancels a job that must not print, on a connection of its own: the one in use may be in the
// middle of a call that failed. Whether the server said that the job is cancelled.
bool cancelJob(const CupsLibrary& cups, BoundedCall& calls, const QByteArray& printer, int id) {
    CupsConnection connection(cups, calls);
    if (connection.open() != CupsConnection::Opened::Yes) {
        return false;
    }
    const auto cancelled = connection.call([cups = &cups, printer, id](http_t* http) {
        return cups->cancelJob2(http, printer.constData(), id, 0);
    });
    return !timedOut(cancelled) && cancelled->result <= IPP_STATUS_OK_CONFLICTING;
}

// A job made and its document sent: its id, and the outcome where that ends the print. A job
// whose document the server did not confirm in time, and that it would not cancel, may have
// it whole and print: it has no outcome yet, and is followed as any other.
struct Handover {
    int id = 0;
    std::optional<PrintOutcome> end;
};

Handover handOver(CupsConnection& connection, const Destination& destination, const QByteArray& pdf,
                  const QByteArray& title) {
    const CupsLibrary* cups = &connection.cups();
    const QString name = destination.lpName();
    const QByteArray& printer = destination.queue;
    const auto created = connection.call([cups, destination, title](http_t* http) {
        // The instance's options, as lp gives them.
        std::vector<cups_option_t> options;
        for (const auto& [key, value] : destination.options) {
            options.push_back({const_cast<char*>(key.constData()),     // NOLINT: libcups' type
                               const_cast<char*>(value.constData())}); // NOLINT
        }
        return cups->createJob(http, destination.queue.constData(), title.constData(),
                               static_cast<int>(options.size()), options.data());
    });
    if (timedOut(created) || created->result == 0) {
        return {0, notTaken(name, created)};
    }
    const int id = created->result;
    const auto sent = connection.call([cups, printer, id, title, pdf](http_t* http) {
        return cups->startDocument(http, printer.constData(), id, title.constData(),
                                   CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
               cups->writeRequestData(http, pdf.constData(), pdf.size()) == HTTP_STATUS_CONTINUE &&
               cups->finishDocument(http, printer.constData()) <= IPP_STATUS_OK_CONFLICTING;
    });
    if (!timedOut(sent) && sent->result) {
        return {id, std::nullopt};
    }
    // A job that may lack part of its document must not print.
    const bool cancelled = cancelJob(*cups, connection.calls(), printer, id);
    if (!timedOut(sent)) {
        PrintOutcome refused = notTaken(name, sent);
        refused.mayStillPrint = !cancelled;
        return {id, refused};
    }
    if (cancelled) {
        return {id, PrintOutcome(PrintFailure::SendUnconfirmed, name, {}, true)};
    }
    return {id, std::nullopt};
}

// Follows a job that the printer took to its end: none where the job was deleted first.
std::optional<PrintOutcome> follow(const Session& session,
                                   std::unique_ptr<CupsConnection>& connection,
                                   const Destination& destination,
                                   const Subscriptions& subscriptions, int id) {
    const QString name = destination.lpName();
    const QByteArray& printer = destination.queue;
    for (;;) {
        {
            std::unique_lock lock(session->mutex);
            if (session->wake.wait_for(lock, FollowInterval, [&] { return !session->job; })) {
                return std::nullopt;
            }
        }
        if (!usableConnection(connection).usable()) {
            return PrintOutcome(PrintFailure::JobStateUnknown, name, {}, true);
        }
        std::optional<PrintOutcome> end = jobEnd(*connection, printer, name, id);
        if (!end) {
            continue;
        }
        if (failedJobStaysQueued(end->failure)) {
            // The user is told that the card did not print: the job must not print later.
            end->waitingJobCancelled =
                cancelJob(connection->cups(), connection->calls(), printer, id);
            end->mayStillPrint = !end->waitingJobCancelled;
        } else if (end->failure == PrintFailure::JobVanished && !subscriptions.empty()) {
            end = endFromEvents(usableConnection(connection), subscriptions, printer, name, id)
                      .value_or(*end);
        }
        return end;
    }
}

void submitAndFollow(const Session& session, const Destination& destination, const QByteArray& pdf,
                     const QByteArray& title) {
    QString loadError;
    const CupsLibrary* cups = cupsLibrary(loadError);
    if (!cups) {
        tellEnded(session, outcomeOf(PrintFailure::NoPrintSystem, {}, loadError));
        return;
    }
    auto connection = std::make_unique<CupsConnection>(*cups, session->calls);
    if (const auto stopped = connect(*connection, PrintFailure::NotSent, destination.lpName())) {
        tellEnded(session, *stopped);
        return;
    }
    // Where the server forgets the job once it has ended, the printers' events still tell how.
    // The subscriptions end on the way out, once the user has been told.
    const Subscriptions subscriptions = subscribe(*connection, destination);
    const auto unsubscribeAtEnd = qScopeGuard([&] { unsubscribeAll(connection, subscriptions); });
    const Handover handover = handOver(*connection, destination, pdf, title);
    if (handover.end) {
        tellEnded(session, *handover.end);
        return;
    }
    tell(session, [](CupsJob* job) { emit job->accepted(); });
    if (const std::optional<PrintOutcome> end =
            follow(session, connection, destination, subscriptions, handover.id)) {
        tellEnded(session, *end);
    }
}

} // namespace

CupsJob::CupsJob(QObject* parent) : QObject(parent), session_(std::make_shared<CupsJobSession>()) {
    session_->job = this;
    // Connected first, so that the printer is known before anyone hears of it.
    connect(this, &CupsJob::printerReady, this, [this] { step_ = Step::Ready; });
}

CupsJob::~CupsJob() {
    std::unique_lock lock(session_->mutex);
    session_->job = nullptr;
    session_->wake.notify_all();
    // At the program's end nothing waits for the threads: the print's subscriptions would stay
    // on the server for their lease.
    if (QCoreApplication::closingDown()) {
        session_->wake.wait_for(lock, std::chrono::seconds(EndWaitSeconds),
                                [this] { return session_->threads == 0; });
    }
}

// The threads are left to end by themselves: a server that does not answer holds one for the
// time limit at most, and the session tells it that no one waits for its answer any more.
void CupsJob::checkDefaultPrinter() {
    if (step_ != Step::New) {
        qWarning("kokoromitoosu: a CUPS job checks its printer once only");
        return;
    }
    step_ = Step::Checking;
    startThread(session_, findDefaultPrinter);
}

void CupsJob::submit(const QByteArray& pdf, const QString& title) {
    if (step_ != Step::Ready) {
        qWarning("kokoromitoosu: a CUPS job is submitted once only, once its printer is known");
        QMetaObject::invokeMethod(
            this, [this] { emit ended(PrintOutcome(PrintFailure::CannotStart, {}, {})); },
            Qt::QueuedConnection);
        return;
    }
    step_ = Step::Submitted;
    Destination destination;
    {
        const std::lock_guard lock(session_->mutex);
        destination = session_->destination;
    }
    startThread(session_,
                [destination = std::move(destination), pdf, title = title.toUtf8()](
                    const Session& session) { submitAndFollow(session, destination, pdf, title); });
}

} // namespace kokoro::platform
