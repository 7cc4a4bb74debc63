// A server on a local socket that takes every connection and never says a word.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class SilentServer {
public:
    // Listens on path; connections wait in the socket's queue, never accepted or answered.
    explicit SilentServer(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        const QByteArray name = path.toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        listening_ =
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 16) == 0;
    }
    ~SilentServer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool isListening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};
