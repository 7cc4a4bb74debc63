// Calls that may hang, run on one worker thread of their own and waited for a limited time.
#include "bounded_call.h"

namespace kokoro::platform {

void BoundedCall::post(std::function<void()> call) {
    if (!worker_) {
        worker_ = std::make_shared<Worker>();
        // The thread holds its own share of the Worker, so the queue and mutex outlive this
        // object's share after a detach.
        thread_ = std::thread([worker = worker_] {
            std::unique_lock lock(worker->mutex);
            for (;;) {
                worker->wake.wait(lock, [&] { return worker->released || !worker->calls.empty(); });
                // Release ends the loop only once the queue is empty; calls already posted still
                // run.
                if (worker->calls.empty()) {
                    return;
                }
                std::function<void()> next = std::move(worker->calls.front());
                worker->calls.pop_front();
                // The call runs unlocked, so post and finish never wait for it.
                lock.unlock();
                next();
                lock.lock();
            }
        });
    }
    const std::lock_guard lock(worker_->mutex);
    worker_->calls.push_back(std::move(call));
    worker_->wake.notify_one();
}

void BoundedCall::finish(bool wait) {
    if (!worker_) {
        return;
    }
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->released = true;
        worker_->wake.notify_one();
    }
    if (wait) {
        thread_.join();
    } else {
        thread_.detach();
    }
    // Without a worker, the next post starts a fresh thread, and a second finish does nothing.
    worker_.reset();
}

} // namespace kokoro::platform
