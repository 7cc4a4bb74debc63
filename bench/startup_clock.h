// The clock of the start-up profile: steps timed inside a program until its first paint.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kokoro::bench {

using WallClock = std::chrono::system_clock;

// Prints the time since the last mark, under the name of the step that took it.
class Steps {
public:
    Steps() { clock_.start(); }
    void mark(const char* name) {
        const double ms = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        std::printf("step=\"%s\" ms=%.2f\n", name, ms);
        clock_.restart();
    }

private:
    QElapsedTimer clock_;
};

// Ends the event loop once the window's first paint has returned (and so been flushed).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

inline // The step before main, where the launch time is known.
    void
    beforeMain(WallClock::time_point entered) {
    const char* launch = std::getenv("KOKORO_LAUNCH_NS");
    if (!launch) {
        return;
    }
    const auto since =
        entered.time_since_epoch() - std::chrono::nanoseconds(std::strtoll(launch, nullptr, 10));
    std::printf("step=\"before main\" ms=%.2f\n",
                std::chrono::duration<double, std::milli>(since).count());
}

} // namespace kokoro::bench
