// Times how long the program stops answering while it is used with names of 1 MiB each.
//
// kokoro_huge_names [MEBIBYTES]    (1 by default: the size of each name in UTF-8)
//
// A probe thread with an X connection of its own plays the window manager: every 50 ms it sends
// the input window a _NET_WM_PING and times the answer, which Qt sends back from its event loop
// on the main thread. A step that blocks the event loop shows as a round trip as long as the
// block. The main thread drives the real program through the steps a user takes: pasting the
// two names, leaving the focus in a name box while its cursor blinks, 診断, IDカード発行,
// hovering 本名 until its tooltip shows, Ctrl+C in the result window, and Esc, which ends the
// program; for that last step the time is the key's own handling, since the windows are gone
// before an answer could come. Each step prints the longest round trip of the pings sent
// during it.
#include "application.h"
#include "fake_print_job.h"
#include "program.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto PingInterval = std::chrono::milliseconds(50);

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Pings one window every 50 ms, one ping at a time as a window manager does, and keeps the
// longest round trip of the pings sent during each step.
class PingProbe {
public:
    explicit PingProbe(xcb_window_t target) : target_(target) {}
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;
    ~PingProbe() { stop(); }

    bool start() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            return false;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        protocols_ = atom(connection_, "WM_PROTOCOLS");
        ping_ = atom(connection_, "_NET_WM_PING");
        // The answer goes to the root window, to those that watch its structure.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (connection_) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    // Starts a new step: pings sent from now on count for it.
    void beginStep() {
        const std::lock_guard lock(mutex_);
        steps_.push_back({});
    }

    // The longest round trip and the number of pings answered, of every step so far.
    struct Step {
        double longestMs = 0;
        int answered = 0;
    };
    std::vector<Step> steps() {
        const std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    void run() {
        uint32_t sequence = 0;
        bool waiting = false;
        Clock::time_point sent;
        std::size_t sentInStep = 0;
        Clock::time_point nextPing = Clock::now();
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (running_) {
            const auto now = Clock::now();
            if (!waiting && now >= nextPing) {
                sendPing(++sequence);
                sent = now;
                waiting = true;
                const std::lock_guard lock(mutex_);
                sentInStep = steps_.empty() ? 0 : steps_.size() - 1;
            }
            poll(&descriptor, 1, 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if (waiting && isAnswer(event, sequence)) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    waiting = false;
                    nextPing = sent + PingInterval;
                    const std::lock_guard lock(mutex_);
                    if (sentInStep < steps_.size()) {
                        Step& step = steps_[sentInStep];
                        step.longestMs = std::max(step.longestMs, ms);
                        ++step.answered;
                    }
                }
                std::free(event);
            }
        }
    }

    void sendPing(uint32_t sequence) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target_;
        message.type = protocols_;
        message.data.data32[0] = ping_;
        message.data.data32[1] = sequence;
        message.data.data32[2] = target_;
        xcb_send_event(connection_, 0, target_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    bool isAnswer(const xcb_generic_event_t* event, uint32_t sequence) const {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        return message->type == protocols_ && message->data.data32[0] == ping_ &&
               message->data.data32[1] == sequence;
    }

    xcb_window_t target_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t ping_ = 0;
    std::atomic<bool> running_{true};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Step> steps_;
};

// A name of the given size in UTF-8: a 16-byte piece of kanji and letters, repeated.
QString nameOf(const char* piece, int mebibytes) {
    return QString::fromUtf8(piece).repeated(qsizetype{65536} * mebibytes);
}

// A line of /proc/self/status in KiB: VmHWM (peak resident) or VmPeak (peak virtual memory).
qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 1;
    if (mebibytes < 1) {
        std::fputs("kokoro_huge_names: MEBIBYTES must be 1 or more\n", stderr);
        return 2;
    }
    kokoro::ui::Application application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fputs("kokoro_huge_names: needs an X display (xcb)\n", stderr);
        return 2;
    }
    kokoro::engine::RandomSource source;
    kokoro::ui::Program program(source);
    program.setCardPrintJobMaker(kokoro::testing::fakePrintJobs());
    program.start();
    QWidget* input = program.inputWindow();
    if (!QTest::qWaitForWindowExposed(input)) {
        std::fputs("kokoro_huge_names: the input window was never shown\n", stderr);
        return 1;
    }
    QTest::qWait(300);
    PingProbe probe(static_cast<xcb_window_t>(input->winId()));
    if (!probe.start()) {
        std::fputs("kokoro_huge_names: the probe cannot connect to the display\n", stderr);
        return 1;
    }

    std::vector<const char*> names;
    auto step = [&](const char* name, int settleMs, const auto& action) {
        names.push_back(name);
        // Said as it starts, so that a run that dies shows in which step.
        std::fprintf(stderr, "kokoro_huge_names: %s\n", name);
        probe.beginStep();
        action();
        QTest::qWait(settleMs);
    };

    const QString surname = nameOf("奈々篠ABCDEFG", mebibytes);
    const QString givenName = nameOf("権兵衛abcdefg", mebibytes);
    step("before: idle, nothing typed", 1000, [] {});
    struct Paste {
        const char* box;
        const QString* text;
        const char* step;
    };
    for (const Paste& paste : {Paste{"姓", &surname, "paste the surname (Ctrl+V)"},
                               Paste{"名", &givenName, "paste the given name (Ctrl+V)"}}) {
        auto* edit = input->findChild<QLineEdit*>(QString::fromUtf8(paste.box));
        step(paste.step, 1000, [&] {
            QGuiApplication::clipboard()->setText(*paste.text);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        });
    }
    step("idle in 名, its cursor blinking (3 s)", 3000, [] {});
    step("診断", 1500, [&] {
        QTest::mouseClick(input->findChild<QPushButton*>(QStringLiteral("診断")), Qt::LeftButton);
    });
    QWidget* result = program.resultWindow();
    if (!result) {
        std::fputs("kokoro_huge_names: 診断 showed no result window\n", stderr);
        return 1;
    }
    step("IDカード発行", 1500, [&] {
        QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("カード発行")),
                          Qt::LeftButton);
    });
    result->activateWindow();
    QTest::qWait(300);
    bool tooltipShown = false;
    step("hover 本名 until its tooltip shows", 0, [&] {
        auto* fullName = result->findChild<QLabel*>(QStringLiteral("本名"));
        QTest::mouseMove(fullName, QPoint(40, 10));
        QElapsedTimer waited;
        waited.start();
        while (!QToolTip::isVisible() && waited.elapsed() < 15000) {
            QTest::qWait(20);
        }
        tooltipShown = QToolTip::isVisible();
        QTest::qWait(1000);
    });
    step("Ctrl+C in the result window", 1000,
         [&] { QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier); });
    const bool copiedWhole = QGuiApplication::clipboard()->text().size() > 2 * surname.size();
    input->activateWindow();
    QTest::qWait(300);
    const std::vector<PingProbe::Step> steps = probe.steps();
    probe.stop();

    QElapsedTimer escape;
    escape.start();
    QTest::keyClick(input, Qt::Key_Escape);
    const double escapeMs = static_cast<double>(escape.nsecsElapsed()) / 1e6;

    std::printf("names of %d MiB each on %s; longest _NET_WM_PING round trip (pings every "
                "50 ms):\n",
                mebibytes, qPrintable(QGuiApplication::platformName()));
    for (std::size_t index = 0; index < steps.size(); ++index) {
        std::printf("  %-40s %8.1f ms  (%d answered)\n", names[index], steps[index].longestMs,
                    steps[index].answered);
    }
    std::printf("  %-40s %8.1f ms  (the key's handling; the program %s)\n", "Esc", escapeMs,
                program.hasEnded() ? "ended" : "did NOT end");
    std::printf("tooltip shown: %s; Ctrl+C copied the whole texts: %s\n",
                tooltipShown ? "yes" : "no", copiedWhole ? "yes" : "no");
    std::printf("peak resident memory (VmHWM) %lld KiB, peak virtual memory (VmPeak) %lld KiB\n",
                static_cast<long long>(statusKiB("VmHWM:")),
                static_cast<long long>(statusKiB("VmPeak:")));
    return 0;
}
