// A server on the loopback that answers every connection one byte a second, for minutes.
#pragma once

#include "loopback_listener.h"

#include <QByteArray>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

class TrickleServer {
public:
    // Listens on a free port of 127.0.0.1; the bytes go out while the event loop runs.
    TrickleServer() {
        sockaddr_in address{};
        fd_ = listenOnLoopback(16, address);
        if (fd_ < 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // The start of a reply that never ends in time: no single wait is long.
        reply_ =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n";
        reply_.append(QByteArray(100000, '\x02'));
        QObject::connect(&tick_, &QTimer::timeout, [this] { trickle(); });
        tick_.start(1000);
    }
    ~TrickleServer() {
        for (const int client : clients_) {
            ::close(client);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TrickleServer(const TrickleServer&) = delete;
    TrickleServer& operator=(const TrickleServer&) = delete;

    // The port it listens on; 0 when it could not listen.
    int port() const { return port_; }

private:
    void trickle() {
        for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            clients_.push_back(client);
        }
        for (const int client : clients_) {
            ::send(client, reply_.constData() + (sent_ % reply_.size()), 1, MSG_NOSIGNAL);
        }
        ++sent_;
    }

    int fd_ = -1;
    int port_ = 0;
    QByteArray reply_;
    QTimer tick_;
    std::vector<int> clients_;
    qsizetype sent_ = 0;
};
