// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT), turned into an orderly end.
#include "ending_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace kokoro::platform {

namespace {

// A signal handler may do next to nothing: it writes the signal's number into a pipe, and the
// event loop reads it there.
int signalPipe[2] = {-1, -1};

void noteSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void endOnSignals(std::chrono::seconds bound) {
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, bound] {
        unsigned char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1) {
            return;
        }
        notifier->setEnabled(false);
        const int status = 128 + number;
        // A close-down that hangs must not keep the program from ending.
        std::thread([bound, status] {
            std::this_thread::sleep_for(bound);
            std::_Exit(status);
        }).detach();
        QCoreApplication::exit(status);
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
