// Calls that may hang, run on one worker thread of their own and waited for a limited time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace kokoro::platform {

// Runs one caller's calls, one after another, on a worker thread, and waits for each for the
// time limit at most. A call that has not ended by then is left to end by itself on that
// worker, which is given up: the next call starts a new one, so that it never waits behind
// the hung call. What a hung call works on must be held by the call itself.
class BoundedCall {
public:
    explicit BoundedCall(std::chrono::milliseconds limit) : limit_(limit) {}
    ~BoundedCall() { finish(true); }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    // The call's result, or none when it had not ended within the time limit.
    template <typename Call> auto run(Call call) -> std::optional<std::invoke_result_t<Call&>> {
        using Result = std::invoke_result_t<Call&>;
        struct Answer {
            std::mutex mutex;
            std::condition_variable told;
            std::optional<Result> result;
        };
        const auto answer = std::make_shared<Answer>();
        post([answer, call = std::move(call)]() mutable {
            Result result = call();
            const std::lock_guard lock(answer->mutex);
            answer->result.emplace(std::move(result));
            answer->told.notify_all();
        });
        std::unique_lock lock(answer->mutex);
        if (!answer->told.wait_for(lock, limit_, [&] { return answer->result.has_value(); })) {
            lock.unlock();
            finish(false);
            return std::nullopt;
        }
        return std::move(answer->result);
    }

private:
    // What the worker thread shares with this object: its queue, and whether it is given up.
    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> calls;
        bool released = false;
    };

    void post(std::function<void()> call);
    // Lets the worker, if any, end once its calls are done, and waits for that where asked:
    // never for one that a call has kept past the time limit.
    void finish(bool wait);

    std::chrono::milliseconds limit_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

} // namespace kokoro::platform
