// A job's end as CUPS's events tell it, for a server that forgets a job once it has ended.
#include "cups_events.h"

#include "cups_request.h"
#include "print_policy.h"

#include <cstring>

namespace kokoro::platform {

namespace {

// How long the server keeps the subscription where it is never ended: beyond any print.
constexpr int LeaseSeconds = 3600;

} // namespace

// Builds IPP requests for one print queue, sends each through ask, and reads how a job ended out
// of the events that come back. Nothing is stored here between calls: the caller keeps the id from
// subscribeToJobs with the printer it was made on, and hands both to finalJobEvent and then to
// unsubscribe. Events have to be read before the subscription is cancelled.
int subscribeToJobs(CupsConnection& connection, const QByteArray& printer) {
    const CupsLibrary& cups = connection.cups();
    static const char* const events[] = {"job-completed", "job-state-changed"};
    ipp_t* request = printerRequest(cups, IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, printer);
    cups.addString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                   "ippget");
    cups.addStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                    std::size(events), nullptr, events);
    cups.addInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                    LeaseSeconds);
    const auto asked = ask(connection, request);
    if (timedOut(asked) || !asked->result) {
        return 0;
    }
    // An answer without an id also gives 0, which subscribe in cups_job.cpp leaves out of its
    // list.
    return asked->result->integer("notify-subscription-id", 0);
}

std::optional<JobEvent> finalJobEvent(CupsConnection& connection, const QByteArray& printer,
                                      int subscription, int job) {
    const CupsLibrary& cups = connection.cups();
    ipp_t* request = printerRequest(cups, IPP_OP_GET_NOTIFICATIONS, printer);
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                    subscription);
    // Reading starts at event 1 on each call, so a repeated call sees the earlier events again.
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", 1);
    const auto asked = ask(connection, request);
    if (timedOut(asked) || !asked->result) {
        return std::nullopt;
    }
    // Each event is a group of its own that starts with its subscription's id.
    std::optional<JobEvent> found;
    JobEvent event;
    int eventJob = 0;
    // Judges the group just read. A later match overwrites an earlier one: with job 12 processing
    // (5), then completed (9), only the second is kept.
    const auto keep = [&] {
        if (eventJob == job && jobStateIsFinal(event.state)) {
            found = event;
        }
    };
    ipp_t* answer = asked->result->message();
    for (ipp_attribute_t* attribute = cups.firstAttribute(answer); attribute;
         attribute = cups.nextAttribute(answer)) {
        const char* name = cups.getName(attribute);
        // The separators between groups have no name, and strcmp must not get null.
        if (cups.getGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION || !name) {
            continue;
        }
        // A new id closes the previous group. Without the reset, an event lacking reasons or a
        // message would inherit those of the one before.
        if (std::strcmp(name, "notify-subscription-id") == 0) {
            keep();
            event = JobEvent{};
            eventJob = 0;
        } else if (std::strcmp(name, "notify-job-id") == 0) {
            eventJob = cups.getInteger(attribute, 0);
        } else if (std::strcmp(name, "job-state") == 0) {
            event.state = cups.getInteger(attribute, 0);
        } else if (std::strcmp(name, "job-state-reasons") == 0) {
            event.reasons = texts(cups, attribute);
        } else if (std::strcmp(name, "job-printer-state-message") == 0) {
            event.message = QString::fromUtf8(cups.getString(attribute, 0, nullptr));
        }
    }
    // No further id follows the last group, so it is judged here.
    keep();
    return found;
}

bool unsubscribe(CupsConnection& connection, const QByteArray& printer, int subscription) {
    const CupsLibrary& cups = connection.cups();
    ipp_t* request = printerRequest(cups, IPP_OP_CANCEL_SUBSCRIPTION, printer);
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id",
                    subscription);
    // A refusal still counts as an answer; only a timeout gives false, at which unsubscribeAll
    // stops.
    return !timedOut(ask(connection, request));
}

} // namespace kokoro::platform
