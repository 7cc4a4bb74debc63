// A connection to the CUPS server whose calls are each bounded by the time limit.
#include "cups_connection.h"

#include "print_job.h"

namespace kokoro::platform {

namespace {

thread_local bool serverTimedOut = false;
thread_local bool signInAsked = false;

// libcups would ask for a password on the terminal the program was started from, and wait
// there for good: printing gives none, and says that the printer wants a sign-in.
const char* refuseSignIn(const char*, http_t*, const char*, const char*, void*) {
    signInAsked = true;
    return nullptr;
}

// Called on the thread that waits.
int giveUp(http_t*, void*) {
    serverTimedOut = true;
    return 0;
}

} // namespace

CupsConnection::Handle::~Handle() {
    if (http) {
        cups.close(http);
    }
}

void CupsConnection::beginCall(const CupsLibrary& cups) {
    cups.setPasswordCallback(refuseSignIn, nullptr);
    serverTimedOut = false;
    signInAsked = false;
}

CallEnd CupsConnection::endCall(const CupsLibrary& cups) {
    return {cups.lastError(), QString::fromUtf8(cups.lastErrorString()), serverTimedOut,
            signInAsked};
}

CupsConnection::Opened CupsConnection::open() {
    const auto opened = calls_.run([cups = &cups_] {
        beginCall(*cups);
        auto handle = std::make_shared<Handle>(
            *cups, cups->connect2(cups->server(), cups->port(), nullptr, AF_UNSPEC,
                                  cups->encryption(), 1, PrintJob::TimeoutSeconds * 1000, nullptr));
        if (handle->http) {
            cups->setTimeout(handle->http, PrintJob::TimeoutSeconds, giveUp, nullptr);
        }
        return handle;
    });
    if (!opened) {
        return Opened::TimedOut;
    }
    if (!(*opened)->http) {
        return Opened::Refused;
    }
    handle_ = *opened;
    usable_ = true;
    return Opened::Yes;
}

} // namespace kokoro::platform
