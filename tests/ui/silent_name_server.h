// A name server on a loopback address that takes every question and never answers one.
#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class SilentNameServer {
public:
    // Listens on port 53 of the address (root only): questions wait in the socket, unread,
    // so that the asker hears neither an answer nor a refusal.
    explicit SilentNameServer(const char* address) : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(53);
        listening_ = fd_ >= 0 && ::inet_pton(AF_INET, address, &where.sin_addr) == 1 &&
                     ::bind(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
    }
    ~SilentNameServer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool isListening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};
