// A relay on the loopback that is slow to accept, as a busy server across a network is.
#pragma once

#include "loopback_listener.h"

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

// Listens on a free port of 127.0.0.1 and passes every connection on to a scheduler's local
// socket, byte for byte. While its queue of connections waiting to be accepted is kept full,
// the kernel drops a client's request to connect, and the client asks again about a second
// later: the queue is freed as soon as a client is seen waiting so, and that client gets in
// with its second request.
class SlowAcceptRelay : public QObject {
public:
    explicit SlowAcceptRelay(QString scheduler) : scheduler_(std::move(scheduler)) {
        // A queue of one: a single connection that is never accepted fills it.
        fd_ = listenOnLoopback(0, address_);
        if (fd_ < 0) {
            return;
        }
        port_ = ntohs(address_.sin_port);
        connect(&watch_, &QTimer::timeout, this, [this] {
            if (clientWaiting()) {
                keptWaiting_ = true;
                freeQueue();
            }
        });
    }
    ~SlowAcceptRelay() override {
        freeQueue();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SlowAcceptRelay(const SlowAcceptRelay&) = delete;
    SlowAcceptRelay& operator=(const SlowAcceptRelay&) = delete;

    // The port it listens on; 0 when it could not listen.
    int port() const { return port_; }

    // Fills the queue with a connection of its own, until a client is seen waiting; false when
    // the connection did not get into the queue within a second.
    bool fillQueue() {
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (filler_ < 0) {
            return false;
        }
        if (::connect(filler_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) !=
                0 &&
            errno != EINPROGRESS) {
            return false;
        }
        pollfd queued{fd_, POLLIN, 0};
        if (::poll(&queued, 1, 1000) != 1) {
            return false;
        }
        watch_.start(10);
        return true;
    }

    // Whether a client waited while the queue was full.
    bool keptWaiting() const { return keptWaiting_; }

private:
    // Whether a socket of this machine is still trying to connect to the port (SYN_SENT).
    bool clientWaiting() const {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray remote = QByteArray("0100007F:") +
                                  QByteArray::number(port_, 16).toUpper().rightJustified(4, '0');
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields[2] == remote && fields[3] == "02") {
                return true;
            }
        }
        return false;
    }

    void freeQueue() {
        watch_.stop();
        if (filler_ < 0) {
            return;
        }
        const int queued = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (queued >= 0) {
            ::close(queued);
        }
        ::close(filler_);
        filler_ = -1;
        accepting_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(accepting_.get(), &QSocketNotifier::activated, this, [this] {
            for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                relay(client);
            }
        });
    }

    void relay(int descriptor) {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* upstream = new QLocalSocket(client);
        upstream->connectToServer(scheduler_);
        upstream->waitForConnected(1000);
        connect(client, &QTcpSocket::readyRead, upstream,
                [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QLocalSocket::readyRead, client,
                [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QLocalSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

    QString scheduler_;
    int fd_ = -1;
    int filler_ = -1;
    int port_ = 0;
    sockaddr_in address_{};
    QTimer watch_;
    std::unique_ptr<QSocketNotifier> accepting_;
    bool keptWaiting_ = false;
};
