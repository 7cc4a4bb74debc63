// A relay between libcups and a scheduler that holds back the answer to one printer query.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QTimer>

#include <utility>

// Passes every connection on to the scheduler's socket, byte for byte, but for one: on the
// first printer query (Get-Printer-Attributes) that follows a job query (Get-Job-Attributes),
// the scheduler's answer is held back for a while, a byte a second, so that no single wait of
// the client's is long, then sent on whole. It notes whether the client sent another request
// on that connection, or closed it, before the answer came: a second user of a connection that
// is still in the middle of a request.
class HoldingRelay : public QObject {
public:
    HoldingRelay(const QString& path, QString scheduler, int holdMilliseconds)
        : scheduler_(std::move(scheduler)), holdMilliseconds_(holdMilliseconds) {
        QLocalServer::removeServer(path);
        listening_ = server_.listen(path);
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* client = server_.nextPendingConnection()) {
                relay(client);
            }
        });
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
        for (qsizetype at = data.indexOf(first); at >= 6; at = data.indexOf(first, at + 1)) {
            found << ((static_cast<unsigned char>(data[at - 6]) << 8) |
                      static_cast<unsigned char>(data[at - 5]));
        }
        return found;
    }

    void relay(QLocalSocket* client) {
        auto* upstream = new QLocalSocket(client);
        upstream->connectToServer(scheduler_);
        upstream->waitForConnected(1000);
        auto* holding = new bool(false);
        auto* heldBack = new QByteArray;
        connect(client, &QObject::destroyed, [holding, heldBack] {
            delete holding;
            delete heldBack;
        });
        connect(client, &QLocalSocket::readyRead, this, [=, this] {
            const QByteArray data = client->readAll();
            if (*holding && data.contains("POST ")) {
                usedWhileHeld_ = true;
            }
            for (const int operation : operations(data)) {
                if (operation == 0x0009) {
                    jobAsked_ = true;
                } else if (operation == 0x000B && jobAsked_ && !held_) {
                    held_ = true;
                    *holding = true;
                    auto* trickle = new QTimer(client);
                    connect(trickle, &QTimer::timeout, client, [=] {
                        client->write(heldBack->left(1));
                        heldBack->remove(0, 1);
                    });
                    trickle->start(1000);
                    QTimer::singleShot(holdMilliseconds_, client, [=] {
                        trickle->stop();
                        *holding = false;
                        client->write(*heldBack);
                        heldBack->clear();
                        if (upstream->state() != QLocalSocket::ConnectedState) {
                            client->disconnectFromServer();
                        }
                    });
                }
            }
            upstream->write(data);
        });
        connect(upstream, &QLocalSocket::readyRead, this, [=] {
            const QByteArray data = upstream->readAll();
            if (*holding) {
                heldBack->append(data);
            } else {
                client->write(data);
            }
        });
        connect(client, &QLocalSocket::disconnected, client, [this, holding] {
            if (*holding) {
                usedWhileHeld_ = true;
            }
        });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(upstream, &QLocalSocket::disconnected, client, [client, heldBack] {
            if (heldBack->isEmpty()) {
                client->disconnectFromServer();
            }
        });
    }

    QLocalServer server_;
    QString scheduler_;
    int holdMilliseconds_;
    bool listening_ = false;
    bool jobAsked_ = false;
    bool held_ = false;
    bool usedWhileHeld_ = false;
};
