// Times presses of 診断 in the real program until the result window has painted the diagnosis.
//
// kokoro_diagnosis_latency [PRESSES]    (1000 by default)
//
// Each press is a mouse click on 診断, sent through the application as a user's click is. The
// time runs from the press until the event that painted the result window, and flushed it to
// the window system, has ended. The first press makes the result window and waits for it to be
// mapped, so it is reported apart from the others.
#include "application.h"
#include "program.h"
#include "program_driver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The program's application, which also notes when an event that painted a window has ended.
class TimedApplication : public kokoro::ui::Application {
public:
    using Application::Application;

    void watch(const QWidget* window) { watched_ = window; }
    int paintsDone() const { return paintsDone_; }
    qint64 lastPaintDone() const { return lastPaintDone_; }
    qint64 now() const { return clock_.nsecsElapsed(); }

    bool notify(QObject* receiver, QEvent* event) override {
        // Read before the event is handled: a posted event is gone once it has been.
        const bool paintOfWatched = event->type() == QEvent::Paint && watched_ &&
                                    receiver->isWidgetType() &&
                                    static_cast<QWidget*>(receiver)->window() == watched_;
        ++depth_;
        const bool handled = Application::notify(receiver, event);
        --depth_;
        painted_ = painted_ || paintOfWatched;
        // The paint events of a window come inside one event that paints it and then flushes
        // it to the window system; that event is done when the outermost one returns.
        if (depth_ == 0 && painted_) {
            painted_ = false;
            lastPaintDone_ = now();
            ++paintsDone_;
        }
        return handled;
    }

private:
    QElapsedTimer clock_ = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    const QWidget* watched_ = nullptr;
    int depth_ = 0;
    bool painted_ = false;
    int paintsDone_ = 0;
    qint64 lastPaintDone_ = 0;
};

double milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// The nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("  %-34s p50 %6.2f ms   p95 %6.2f ms   max %6.2f ms\n", what,
                percentile(values, 0.5), percentile(values, 0.95), values.back());
}

} // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (presses < 2) {
        std::fputs("kokoro_diagnosis_latency: PRESSES must be 2 or more\n", stderr);
        return 2;
    }
    TimedApplication application(argc, argv);
    kokoro::engine::RandomSource source;
    kokoro::ui::Program program(source);
    program.start();
    QWidget* input = program.inputWindow();
    if (!QTest::qWaitForWindowExposed(input)) {
        std::fputs("kokoro_diagnosis_latency: the input window was never shown\n", stderr);
        return 1;
    }
    const kokoro::testing::ProgramDriver user(program);
    QPushButton* diagnose = user.diagnoseButton();

    double first = 0;
    double firstHandler = 0;
    std::vector<double> latencies;
    std::vector<double> handlers;
    int unchanged = 0;
    QStringList before;
    for (int press = 0; press < presses; ++press) {
        const int paints = application.paintsDone();
        const qint64 start = application.now();
        QTest::mouseClick(diagnose, Qt::LeftButton);
        const qint64 handled = application.now();
        QWidget* result = program.resultWindow();
        if (!result) {
            std::fputs("kokoro_diagnosis_latency: 診断 showed no result window\n", stderr);
            return 1;
        }
        application.watch(result);
        const QStringList shown = user.shownTexts();
        // Texts that came out the same as before need no painting; such a press is not timed.
        if (press > 0 && shown == before) {
            ++unchanged;
            continue;
        }
        before = shown;
        QElapsedTimer waited;
        waited.start();
        while (application.paintsDone() == paints) {
            if (waited.elapsed() > 5000) {
                std::fprintf(stderr, "kokoro_diagnosis_latency: press %d was not painted\n",
                             press + 1);
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        const double latency = milliseconds(application.lastPaintDone() - start);
        if (press == 0) {
            first = latency;
            firstHandler = milliseconds(handled - start);
        } else {
            latencies.push_back(latency);
            handlers.push_back(milliseconds(handled - start));
        }
        // What the window manager sends back after a press is handled before the next one.
        QTest::qWait(2);
    }

    std::printf("diagnosis latency on %s, %d presses of 診断, press to result window painted:\n",
                qPrintable(QGuiApplication::platformName()), presses);
    std::printf("  %-34s %6.2f ms (in the click handler %.2f ms)\n",
                "first press, making the window:", first, firstHandler);
    std::printf("  the other %zu presses%s\n", latencies.size(),
                unchanged ? qPrintable(QStringLiteral(" (%1 more left every text as it was and "
                                                      "were not timed)")
                                           .arg(unchanged))
                          : "");
    report("press to painted:", latencies);
    report("of which in the click handler:", handlers);
    program.end();
    return 0;
}
