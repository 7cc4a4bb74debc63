// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT), turned into an orderly end.
#include "ending_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace kokoro::platform {

namespace {

// A signal handler may do next to nothing: it writes the signal's number into two pipes, one
// read by the event loop, the other by a watch that ends the program should the close-down
// not end in time.
int loopPipe[2] = {-1, -1};
int watchPipe[2] = {-1, -1};

// How long the event loop may take to take the signal: past that it is stuck in a call, and no
// orderly end can come.
constexpr std::chrono::seconds TakeLimit{5};

// Whether the event loop has taken the signal, told to the watch.
struct Taken {
    std::mutex mutex;
    std::condition_variable told;
    bool taken = false;
};

Taken& taken() {
    static auto* const shared = new Taken;
    return *shared;
}

void noteSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t forLoop = ::write(loopPipe[1], &byte, 1);
    [[maybe_unused]] const ssize_t forWatch = ::write(watchPipe[1], &byte, 1);
    errno = savedErrno;
}

// Waits for the first signal, then ends the program with its status once the event loop has
// not taken it in time, or the close-down has not ended within the bound.
void watch(std::chrono::seconds bound) {
    unsigned char number = 0;
    while (::read(watchPipe[0], &number, 1) != 1) {
        if (errno != EINTR) {
            return;
        }
    }
    const int status = 128 + number;
    {
        std::unique_lock lock(taken().mutex);
        if (!taken().told.wait_for(lock, std::min(bound, TakeLimit),
                                   [] { return taken().taken; })) {
            std::_Exit(status);
        }
    }
    std::this_thread::sleep_for(bound);
    std::_Exit(status);
}

} // namespace

void endOnSignals(std::chrono::seconds bound) {
    if (loopPipe[0] >= 0 || ::pipe2(loopPipe, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::pipe2(watchPipe, O_CLOEXEC) != 0) {
        return;
    }
    ::fcntl(watchPipe[1], F_SETFL, O_NONBLOCK);
    std::thread(watch, bound).detach();
    auto* notifier =
        new QSocketNotifier(loopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        unsigned char number = 0;
        if (::read(loopPipe[0], &number, 1) != 1) {
            return;
        }
        notifier->setEnabled(false);
        {
            const std::lock_guard lock(taken().mutex);
            taken().taken = true;
        }
        taken().told.notify_all();
        QCoreApplication::exit(128 + number);
    });
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction found {};
        if (::sigaction(number, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handled {};
        handled.sa_handler = noteSignal;
        sigemptyset(&handled.sa_mask);
        handled.sa_flags = SA_RESTART;
        ::sigaction(number, &handled, nullptr);
    }
}

} // namespace kokoro::platform
