// A job's end as CUPS's events tell it, for a server that forgets a job once it has ended.
#pragma once

#include "cups_connection.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace kokoro::platform {

// A job's last state, as an event gave it.
struct JobEvent {
    int state = 0;
    QStringList reasons;
    QString message;
};

// Asks the server to keep the events of the queue's jobs' states, to be read with
// Get-Notifications (the pull method, ippget): the subscription's id, or 0 where the server
// refuses or does not answer. Made before the job is sent, it sees the job's whole life. It is
// the printer's, not the job's: CUPS ends a job's own subscriptions with the job, so that on a
// server that keeps no history they are gone before they can be read. A class's job raises its
// events on the member printer that prints it, not on the class.
int subscribeToJobs(CupsConnection& connection, const QByteArray& printer);

// The final state of the job of that id among the subscription's events; none where no event
// tells it (the server has dropped them, or the subscription).
std::optional<JobEvent> finalJobEvent(CupsConnection& connection, const QByteArray& printer,
                                      int subscription, int job);

// Ends the subscription, so that the server keeps its events no longer: whether it answered.
bool unsubscribe(CupsConnection& connection, const QByteArray& printer, int subscription);

} // namespace kokoro::platform
