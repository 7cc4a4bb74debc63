// A TCP socket listening on a free port of the loopback, for the tests' own servers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Listens, without blocking, on a free port of 127.0.0.1 with a queue of BACKLOG connections:
// the socket, with the address it took in ADDRESS, or -1 when it could not listen.
inline int listenOnLoopback(int backlog, sockaddr_in& address) {
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    socklen_t size = sizeof address;
    auto* named = reinterpret_cast<sockaddr*>(&address);
    if (fd >= 0 && (::bind(fd, named, size) != 0 || ::listen(fd, backlog) != 0 ||
                    ::getsockname(fd, named, &size) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
