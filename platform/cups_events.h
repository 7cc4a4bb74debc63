// A job's end as CUPS's events tell it, for a server that forgets a job once it has ended.
#pragma once

#include "cups_connection.h"
#include "cups_library.h"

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
// refuses or does not answer. Made before the job is sent, it sees the job's whole life.
int subscribeToJobs(const CupsLibrary& cups, CupsConnection& connection, const QByteArray& printer);

// The final state of the job of that id among the subscription's events; none where no event
// tells it (the server has dropped them, or the subscription).
std::optional<JobEvent> finalJobEvent(const CupsLibrary& cups, CupsConnection& connection,
                                      const QByteArray& printer, int subscription, int job);

// Ends the subscription, so that the server keeps its events no longer.
void unsubscribe(const CupsLibrary& cups, CupsConnection& connection, const QByteArray& printer,
                 int subscription);

} // namespace kokoro::platform
