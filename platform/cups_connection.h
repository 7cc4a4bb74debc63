// A connection to the CUPS server whose calls are each bounded by the time limit.
#pragma once

#include "bounded_call.h"
#include "cups_library.h"

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kokoro::platform {

// How a call to the server ended, as the thread that made it saw it.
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

// Whether the call timed out: the whole call, or one wait for the server within it.
template <typename Result> bool timedOut(const std::optional<Called<Result>>& called) {
    return !called || called->end.timedOut;
}

// A connection to the CUPS server named by the environment and client.conf, on which every wait
// for the server ends after the time limit. Its calls run on the bounded call's worker. A call
// that times out abandons the connection: it is unusable for good, since the call may still be
// in it, or an answer may still be on its way to it. The connection is closed once the last
// call that holds it has ended.
class CupsConnection {
public:
    enum class Opened { Yes, Refused, TimedOut };

    CupsConnection(const CupsLibrary& cups, BoundedCall& calls) : cups_(cups), calls_(calls) {}

    // Connects within the time limit, name lookup included: Refused where no server answers.
    Opened open();
    bool usable() const { return handle_ && usable_; }
    const CupsLibrary& cups() const { return cups_; }
    BoundedCall& calls() const { return calls_; }

    // Runs call(http) within the time limit: what it returned and how it ended; none when it
    // did not end in time, or the connection is not usable.
    template <typename Call>
    auto call(Call call) -> std::optional<Called<std::invoke_result_t<Call&, http_t*>>> {
        using Result = std::invoke_result_t<Call&, http_t*>;
        if (!usable()) {
            return std::nullopt;
        }
        auto called =
            calls_.run([cups = &cups_, handle = handle_, call = std::move(call)]() mutable {
                beginCall(*cups);
                Result result = call(handle->http);
                return Called<Result>{std::move(result), endCall(*cups)};
            });
        if (timedOut(called)) {
            usable_ = false;
        }
        return called;
    }

private:
    // The http_t, closed by the last one who holds it.
    struct Handle {
        Handle(const CupsLibrary& cups, http_t* http) : cups(cups), http(http) {}
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        const CupsLibrary& cups;
        http_t* http;
    };

    // libcups keeps its last error and its password callback for each thread apart: a call
    // notes on its own thread what it needs to know of them.
    static void beginCall(const CupsLibrary& cups);
    static CallEnd endCall(const CupsLibrary& cups);

    const CupsLibrary& cups_;
    BoundedCall& calls_;
    std::shared_ptr<Handle> handle_;
    bool usable_ = true;
};

} // namespace kokoro::platform
