// Whether the window system that Qt is to open the windows on answers, asked before Qt tries.
#include "display_check.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kokoro::app {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The platforms that Qt tries, in its order: QT_QPA_PLATFORM's list, else Wayland first in a
// Wayland session, then X. (The program's command line takes no Qt options such as -platform.)
std::vector<std::string> platformsToTry() {
    const std::string chosen = environment("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        if (environment("XDG_SESSION_TYPE") == "wayland") {
            return {"wayland", "xcb"};
        }
        return {"xcb"};
    }
    std::vector<std::string> platforms;
    std::string_view list(chosen);
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        // A platform may carry options after a colon: "xcb:nograb".
        platforms.emplace_back(entry.substr(0, entry.find(':')));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return platforms;
}

// An X server that takes the connection and never answers would hold the start for good: the
// check gives up on it after this long.
constexpr std::chrono::seconds XAnswerLimit{4};

// Whether the X server of the display answers: connected, failed, or none within the limit.
// The connection is tried on a thread of its own, left waiting in the server's socket when
// the server says nothing; the program ends without it.
std::optional<bool> xConnects(const std::string& display) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable told;
        std::optional<bool> connected;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, display] {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        const std::lock_guard lock(answer->mutex);
        answer->connected = connected;
        answer->told.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    answer->told.wait_for(lock, XAnswerLimit, [&] { return answer->connected.has_value(); });
    return answer->connected;
}

std::string xProblem() {
    const std::string display = environment("DISPLAY");
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    const std::optional<bool> connected = xConnects(display);
    if (!connected) {
        return "the X display " + display + " did not answer within " +
               std::to_string(XAnswerLimit.count()) + " seconds";
    }
    return *connected ? std::string() : "cannot connect to the X display " + display;
}

// Where the Wayland client library looks: the socket named by WAYLAND_DISPLAY (wayland-0 by
// default) in XDG_RUNTIME_DIR, or that path itself when it is absolute.
std::string waylandProblem() {
    if (!environment("WAYLAND_SOCKET").empty()) {
        return {}; // a connection handed over by the parent: nothing to look for
    }
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";
    }
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return "cannot connect to the Wayland display " + name +
                   ", as XDG_RUNTIME_DIR is not set";
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return "the Wayland display's path is too long: " + path;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return "cannot connect to the Wayland display " + name;
    }
    const bool failed =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0;
    ::close(socket);
    return failed ? "cannot connect to the Wayland display " + name : std::string();
}

} // namespace

std::string missingDisplay() {
    std::string problems;
    for (const std::string& platform : platformsToTry()) {
        std::string problem;
        if (platform == "xcb") {
            problem = xProblem();
        } else if (platform.rfind("wayland", 0) == 0) {
            problem = waylandProblem();
        }
        // Any other platform (offscreen, vnc, eglfs…) needs no display server to be up.
        if (problem.empty()) {
            return {};
        }
        problems += (problems.empty() ? "" : "; ") + problem;
    }
    return problems;
}

} // namespace kokoro::app
