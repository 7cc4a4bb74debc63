// A name server on a loopback address that takes every question and never answers one.
#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class SilentNameServer {
public:
    // Listens on port 53 of the first free address of 127.77.0.0/24 (root only), so that copies
    // of the test running side by side each have their own: questions wait in the socket,
    // unread, so that the asker hears neither an answer nor a refusal.
    SilentNameServer() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        for (int host = 1; fd_ >= 0 && host < 255 && address_.isEmpty(); ++host) {
            const QByteArray address = "127.77.0." + QByteArray::number(host);
            sockaddr_in where{};
            where.sin_family = AF_INET;
            where.sin_port = htons(53);
            if (::inet_pton(AF_INET, address.constData(), &where.sin_addr) == 1 &&
                ::bind(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
                address_ = address;
            }
        }
    }
    ~SilentNameServer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool isListening() const { return !address_.isEmpty(); }
    // The address listened on; empty when none could be had.
    QByteArray address() const { return address_; }

private:
    int fd_;
    QByteArray address_;
};
