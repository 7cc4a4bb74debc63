// A relay between libcups and a scheduler that holds back the answer to one request.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

// The IPP operations that a relay tells apart, by their numbers.
namespace IppOperation {
constexpr int SendDocument = 0x0006;
constexpr int CancelJob = 0x0008;
constexpr int GetJobAttributes = 0x0009;
constexpr int GetPrinterAttributes = 0x000B;
constexpr int CancelSubscription = 0x001B;
} // namespace IppOperation

// Passes every connection on to the scheduler's socket, byte for byte, but for one answer: that
// to the first request of the held operation that follows a request of the operation after
// (0: any request before it, or none; a held operation 0 holds nothing), held back for a while, a
// byte a second, so that no single wait of the client's is long, then sent on whole. An interim
// "100 Continue" still goes through at once, so that the client sends its whole request. It notes
// whether the client sent another request on that connection, or closed it, before the answer came:
// a second user of a connection that is still in the middle of a request.
class HoldingRelay : public QObject {
public:
    HoldingRelay(const QString& path, QString scheduler, int held, int after, int holdMilliseconds)
        : scheduler_(std::move(scheduler)), heldOperation_(held), after_(after),
          holdMilliseconds_(holdMilliseconds) {
        QLocalServer::removeServer(path);
        listening_ = server_.listen(path);
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* client = server_.nextPendingConnection()) {
                relay(client);
            }
        });
    }

    // Requests of the operation go on to the scheduler only once ready() is true: the relay
    // asks every tenth of a second.
    void delayUntil(int operation, std::function<bool()> ready) {
        delayed_ = operation;
        ready_ = std::move(ready);
    }

    bool isListening() const { return listening_; }
    // Whether an answer was held back, and whether its connection was used meanwhile.
    bool held() const { return held_; }
    bool usedWhileHeld() const { return usedWhileHeld_; }

private:
    // The operation of each IPP request in data, a client's bytes, as found after its version,
    // before its request id and the first attribute, which libcups always makes the charset.
    static QList<int> operations(const QByteArray& data) {
        static const QByteArray first("\x01\x47\x00\x12"
                                      "attributes-charset",
                                      22);
        QList<int> found;
        for (qsizetype match = data.indexOf(first); match >= 6;
             match = data.indexOf(first, match + 1)) {
            found << ((static_cast<unsigned char>(data[match - 6]) << 8) |
                      static_cast<unsigned char>(data[match - 5]));
        }
        return found;
    }

    // What one client's connection keeps: whether its answer is held, what is held of it, and
    // the bytes that wait for ready().
    struct Line {
        bool holding = false;
        QByteArray heldBack;
        QByteArray delayed;
    };

    void relay(QLocalSocket* client) {
        auto* upstream = new QLocalSocket(client);
        upstream->connectToServer(scheduler_);
        upstream->waitForConnected(1000);
        auto* line = new Line;
        connect(client, &QObject::destroyed, [line] { delete line; });
        auto* delay = new QTimer(client);
        connect(delay, &QTimer::timeout, client, [=, this] {
            if (ready_()) {
                delay->stop();
                upstream->write(line->delayed);
                line->delayed.clear();
            }
        });
        connect(client, &QLocalSocket::readyRead, this, [=, this] {
            const QByteArray data = client->readAll();
            if (line->holding && data.contains("POST ")) {
                usedWhileHeld_ = true;
            }
            for (const int operation : operations(data)) {
                if (operation == delayed_ && !ready_()) {
                    delay->start(100);
                }
                if (operation == heldOperation_ && heldOperation_ != 0 &&
                    (after_ == 0 || afterSeen_) && !held_) {
                    held_ = true;
                    hold(client, upstream, line);
                }
                if (operation == after_) {
                    afterSeen_ = true;
                }
            }
            if (delay->isActive()) {
                line->delayed.append(data);
            } else {
                upstream->write(data);
            }
        });
        connect(upstream, &QLocalSocket::readyRead, this, [=] {
            QByteArray data = upstream->readAll();
            if (line->holding && line->heldBack.isEmpty() && data.startsWith("HTTP/1.1 100 ")) {
                const qsizetype end = data.indexOf("\r\n\r\n");
                if (end >= 0) {
                    client->write(data.left(end + 4));
                    data.remove(0, end + 4);
                }
            }
            if (line->holding) {
                line->heldBack.append(data);
            } else {
                client->write(data);
            }
        });
        connect(client, &QLocalSocket::disconnected, client, [this, line] {
            if (line->holding) {
                usedWhileHeld_ = true;
            }
        });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(upstream, &QLocalSocket::disconnected, client, [client, line] {
            if (line->heldBack.isEmpty()) {
                client->disconnectFromServer();
            }
        });
    }

    void hold(QLocalSocket* client, QLocalSocket* upstream, Line* line) {
        line->holding = true;
        auto* trickle = new QTimer(client);
        connect(trickle, &QTimer::timeout, client, [=] {
            client->write(line->heldBack.left(1));
            line->heldBack.remove(0, 1);
        });
        trickle->start(1000);
        QTimer::singleShot(holdMilliseconds_, client, [=] {
            trickle->stop();
            line->holding = false;
            client->write(line->heldBack);
            line->heldBack.clear();
            if (upstream->state() != QLocalSocket::ConnectedState) {
                client->disconnectFromServer();
            }
        });
    }

    QLocalServer server_;
    QString scheduler_;
    int heldOperation_;
    int after_;
    int holdMilliseconds_;
    int delayed_ = 0;
    std::function<bool()> ready_ = [] { return true; };
    bool listening_ = false;
    bool afterSeen_ = false;
    bool held_ = false;
    bool usedWhileHeld_ = false;
};
