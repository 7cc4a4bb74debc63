// A watchdog that ends a test which seems frozen for good, naming what it was waiting for.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kokoro::testing {

// Ends the test with the question that was asked when no answer came for so long that the
// program would seem frozen for good: a screen reader's question must always return.
class HangWatch {
public:
    explicit HangWatch(std::chrono::seconds limit) : thread_([this, limit] { watch(limit); }) {}
    ~HangWatch() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    // What is being asked now, to be named should it hang.
    void asking(const QString& question) {
        const std::lock_guard lock(mutex_);
        question_ = question.toStdString();
    }

private:
    void watch(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "FAIL: no answer within %lld s to %s\n",
                         static_cast<long long>(limit.count()), question_.c_str());
            std::abort();
        }
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::string question_ = "(nothing yet)";
    std::thread thread_;
};

} // namespace kokoro::testing
