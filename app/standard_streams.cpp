// The standard streams and the write signals, made safe for the program: a warning or a failed
// write never ends, blocks or corrupts it.
#include "standard_streams.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#else
#include <cstdio>
#endif

namespace kokoro {

namespace {

#ifdef Q_OS_UNIX
// A pipe takes a write of up to this many bytes whole once poll() says it has room.
constexpr std::size_t AtomicWriteBytes = PIPE_BUF;
#endif

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit();
    writeToStderrWithoutWaiting(std::string_view(line.constData(), line.size()));
}

} // namespace

void reopenMissingStandardStreams() {
#ifdef Q_OS_UNIX
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            // open() gives the lowest free number, which is this one.
            const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened != stream && opened >= 0) {
                ::close(opened);
            }
        }
    }
#endif
}

void ignoreSignalsOfFailedWrites() {
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void writeToStderrWithoutWaiting(std::string_view text) {
#ifdef Q_OS_UNIX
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
#else
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
#endif
}

void writeMessagesWithoutWaiting() {
    qInstallMessageHandler(writeMessage);
}

} // namespace kokoro
