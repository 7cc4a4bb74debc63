// Starts a program on the X display and times, from outside, when its window is mapped and drawn.
//
// kokoro_startup_observer [--background RRGGBB] [--share FRACTION] [--save FILE.ppm]
//                         [--idle MILLISECONDS] [--libraries FILE] -- PROGRAM...
//
// The program's top-level window is the first window to be mapped that bears its process id
// (_NET_WM_PID), or that of a process it started, so that it may run under strace or valgrind. It
// counts as drawn once at least FRACTION of its pixels (0.5 by default) show its background colour:
// an X window of Qt has no background of its own, so until the program paints, it shows what lies
// beneath it. At that moment the observer reads the peak resident memory of the program (VmHWM);
// then it lets the program idle (1000 ms by default), reads its resident memory (VmRSS, and of it
// the anonymous pages, RssAnon, and the pages of mapped files, RssFile) and, with --libraries,
// writes the shared libraries it has mapped into FILE, one a line; it ends the program and
// prints one line:
//   map_ms=… drawn_ms=… hwm_kb=… idle_rss_kb=… idle_anon_kb=… idle_file_kb=… client=WxH outer=WxH
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX kill() is declared here
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "kokoro_startup_observer: %s\n", message.c_str());
    std::exit(2);
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

struct Options {
    std::uint32_t background = 0;
    double share = 0.5;
    std::string savePath;
    int idleMs = 1000;
    std::string librariesPath;
    std::vector<char*> command;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    bool backgroundGiven = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            die("option " + argument + " needs a value");
        }
        const std::string value = argv[++i];
        if (argument == "--background") {
            char* end = nullptr;
            options.background = static_cast<std::uint32_t>(std::strtoul(value.c_str(), &end, 16));
            if (value.size() != 6 || *end != '\0') {
                die("--background takes six hexadecimal digits, RRGGBB");
            }
            backgroundGiven = true;
        } else if (argument == "--share") {
            options.share = std::atof(value.c_str());
            if (options.share <= 0 || options.share > 1) {
                die("--share takes a fraction above 0 and at most 1");
            }
        } else if (argument == "--save") {
            options.savePath = value;
        } else if (argument == "--idle") {
            options.idleMs = std::atoi(value.c_str());
            if (options.idleMs < 0) {
                die("--idle takes milliseconds, 0 or more");
            }
        } else if (argument == "--libraries") {
            options.librariesPath = value;
        } else {
            die("unknown option " + argument);
        }
    }
    for (; i < argc; ++i) {
        options.command.push_back(argv[i]);
    }
    if (!backgroundGiven || options.command.empty()) {
        die("usage: kokoro_startup_observer --background RRGGBB [--share F] [--save FILE.ppm] "
            "[--idle MS] [--libraries FILE] -- PROGRAM [ARGS...]");
    }
    options.command.push_back(nullptr);
    return options;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            die("cannot open the display named by DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        pidAtom_ = atom("_NET_WM_PID");
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    void selectEvents(xcb_window_t window, std::uint32_t mask) {
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }

    // A round trip: every request sent so far has been carried out.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    std::optional<std::uint32_t> processId(xcb_window_t window) {
        auto reply = owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
            return std::nullopt;
        }
        return *static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
    }

    bool isMapped(xcb_window_t window) {
        auto reply = owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    }

    // Width and height, with the border on both sides when asked.
    std::pair<int, int> size(xcb_window_t window, bool withBorder) {
        auto reply = owned(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!reply) {
            return {0, 0};
        }
        const int border = withBorder ? 2 * reply->border_width : 0;
        return {reply->width + border, reply->height + border};
    }

    // The window's ancestor that is a child of the root: the window manager's frame.
    xcb_window_t topAncestor(xcb_window_t window) {
        for (;;) {
            auto reply = owned(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
            if (!reply || reply->parent == root_ || reply->parent == XCB_WINDOW_NONE) {
                return window;
            }
            window = reply->parent;
        }
    }

    // The window's pixels as 0xRRGGBB, or nothing while it is not viewable.
    std::optional<std::vector<std::uint32_t>> pixels(xcb_window_t window, int width, int height) {
        auto reply =
            owned(xcb_get_image_reply(connection_,
                                      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                    0, 0, static_cast<std::uint16_t>(width),
                                                    static_cast<std::uint16_t>(height), ~0u),
                                      nullptr));
        const std::size_t count = static_cast<std::size_t>(width) * height;
        if (!reply || xcb_get_image_data_length(reply.get()) < static_cast<int>(count * 4)) {
            return std::nullopt;
        }
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
        std::vector<std::uint32_t> image(data, data + count);
        for (std::uint32_t& pixel : image) {
            pixel &= 0xffffff;
        }
        return image;
    }

private:
    xcb_atom_t atom(const char* name) {
        auto reply = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
        if (!reply) {
            die(std::string("cannot intern ") + name);
        }
        return reply->atom;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_;
};

// The shared libraries that the process has mapped, each once, by their paths.
std::set<std::string> mappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    return libraries;
}

// A number from a line "Field: number ..." of /proc/PID/status, or -1.
long statusField(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return -1;
}

// The process itself or one that it started, directly or further down.
bool isOrDescendsFrom(std::uint32_t process, pid_t ancestor) {
    for (int depth = 0; process > 1 && depth < 16; ++depth) {
        if (process == static_cast<std::uint32_t>(ancestor)) {
            return true;
        }
        const long parent = statusField(static_cast<pid_t>(process), "PPid");
        if (parent < 0) {
            return false;
        }
        process = static_cast<std::uint32_t>(parent);
    }
    return false;
}

void savePortablePixmap(const std::string& path, const std::vector<std::uint32_t>& image, int width,
                        int height) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (std::uint32_t pixel : image) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
    if (!out) {
        die("cannot write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Display display;
    display.selectEvents(display.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    display.sync();

    const auto start = Clock::now();
    // In a process group of its own, so that ending it ends a wrapper and the program alike.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, options.command[0], nullptr, &attributes,
                                     options.command.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        die(std::string("cannot start ") + options.command[0] + ": " + std::strerror(spawned));
    }
    auto endProgram = [pid] {
        kill(-pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    };
    pid_t windowProcess = 0;
    const auto deadline = start + std::chrono::seconds(30);

    // Wait for the program's top-level window to be mapped.
    std::set<xcb_window_t> watched;
    xcb_window_t window = XCB_WINDOW_NONE;
    auto isTheProgramsWindow = [&](xcb_window_t candidate) {
        const auto owner = display.processId(candidate);
        if (!owner || !isOrDescendsFrom(*owner, pid)) {
            return false;
        }
        windowProcess = static_cast<pid_t>(*owner);
        return true;
    };
    double mapMs = 0;
    while (window == XCB_WINDOW_NONE) {
        if (Clock::now() > deadline) {
            endProgram();
            die("no window of the program was mapped within 30 seconds");
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            die("the program ended before it mapped a window");
        }
        xcb_generic_event_t* event = xcb_poll_for_event(display.connection());
        if (!event) {
            if (xcb_connection_has_error(display.connection())) {
                die("lost the display");
            }
            pollfd descriptor{xcb_get_file_descriptor(display.connection()), POLLIN, 0};
            poll(&descriptor, 1, 50);
            continue;
        }
        const auto type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (!created->override_redirect) {
                watched.insert(created->window);
                display.selectEvents(created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                // It may have been mapped before the selection took hold.
                if (display.isMapped(created->window) && isTheProgramsWindow(created->window)) {
                    window = created->window;
                    mapMs = millisecondsSince(start);
                }
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (mapped->event == mapped->window && watched.count(mapped->window) &&
                isTheProgramsWindow(mapped->window)) {
                window = mapped->window;
                mapMs = millisecondsSince(start);
            }
        }
        std::free(event);
    }

    // Poll its pixels until the program has painted it.
    const auto [width, height] = display.size(window, false);
    const auto needed = static_cast<std::size_t>(options.share * width * height);
    std::vector<std::uint32_t> image;
    for (;;) {
        if (Clock::now() > deadline) {
            endProgram();
            die("the window was not drawn within 30 seconds");
        }
        if (auto shown = display.pixels(window, width, height)) {
            std::size_t matching = 0;
            for (std::uint32_t pixel : *shown) {
                matching += pixel == options.background;
            }
            if (matching >= needed) {
                image = std::move(*shown);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double drawnMs = millisecondsSince(start);
    const long peakKilobytes = statusField(windowProcess, "VmHWM");
    const auto [outerWidth, outerHeight] = display.size(display.topAncestor(window), true);
    // What the program holds once it waits for the user.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.idleMs));
    const long idleKilobytes = statusField(windowProcess, "VmRSS");
    const long idleAnonymousKilobytes = statusField(windowProcess, "RssAnon");
    const long idleFileKilobytes = statusField(windowProcess, "RssFile");
    if (!options.librariesPath.empty()) {
        std::ofstream libraries(options.librariesPath);
        for (const std::string& library : mappedLibraries(windowProcess)) {
            libraries << library << '\n';
        }
    }
    endProgram();

    if (!options.savePath.empty()) {
        savePortablePixmap(options.savePath, image, width, height);
    }
    std::printf("map_ms=%.1f drawn_ms=%.1f hwm_kb=%ld idle_rss_kb=%ld idle_anon_kb=%ld "
                "idle_file_kb=%ld client=%dx%d outer=%dx%d\n",
                mapMs, drawnMs, peakKilobytes, idleKilobytes, idleAnonymousKilobytes,
                idleFileKilobytes, width, height, outerWidth, outerHeight);
    return 0;
}
