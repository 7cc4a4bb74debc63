// The standard streams on Unix: /dev/null for a missing one, no signal for a failed write, and a
// stderr written only as far as it takes at once.
#include "standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kokoro::app {

namespace {

// A pipe takes a write of up to this many bytes whole once poll() says it has room.
constexpr std::size_t AtomicWriteBytes = PIPE_BUF;

} // namespace

void reopenMissingStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            // open() gives the lowest free number, which is this one.
            const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened != stream && opened >= 0) {
                ::close(opened);
            }
        }
    }
}

void ignoreSignalsOfFailedWrites() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void writeToStderrWithoutWaiting(std::string_view text) {
    // Setting O_NONBLOCK on stderr would change it for the shell and every other process that
    // shares the terminal or pipe: ask poll() instead whether a write would wait.
    while (!text.empty()) {
        pollfd stream{STDERR_FILENO, POLLOUT, 0};
        int ready = 0;
        do {
            ready = ::poll(&stream, 1, 0);
        } while (ready < 0 && errno == EINTR);
        if (ready != 1 || (stream.revents & (POLLERR | POLLHUP | POLLNVAL)) ||
            !(stream.revents & POLLOUT)) {
            return;
        }
        const std::size_t part = std::min(text.size(), AtomicWriteBytes);
        ssize_t written = 0;
        do {
            written = ::write(STDERR_FILENO, text.data(), part);
        } while (written < 0 && errno == EINTR);
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool showAnswer(std::string_view text, Answer answer) {
    if (answer == Answer::Refused) {
        writeToStderrWithoutWaiting(text);
        return true;
    }
    // Written at once and checked, so that a full disk or a closed pipe ends with a failure.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0;
}

} // namespace kokoro::app
