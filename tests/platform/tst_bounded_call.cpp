// Calls bounded by a time limit on one worker: a hung call is given up and holds no one else.
#include "bounded_call.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using kokoro::platform::BoundedCall;

class BoundedCallTest : public QObject {
    Q_OBJECT

private slots:
    // Calls that end in time run one after another on one worker thread.
    void callsShareOneWorker() {
        BoundedCall calls(2s);
        const auto first = calls.run([] { return std::this_thread::get_id(); });
        const auto second = calls.run([] { return std::this_thread::get_id(); });
        QVERIFY(first && second);
        QCOMPARE(*first, *second);
        QVERIFY(*first != std::this_thread::get_id());
    }

    // Each row: how long the hung call takes, past the limit. The next call runs at once on a
    // new worker, not behind it; the hung call still ends by itself, on its own worker.
    void hungCallIsGivenUp_data() {
        QTest::addColumn<int>("hungMilliseconds");
        QTest::newRow("a little past the limit") << 300;
        QTest::newRow("long past the limit") << 1500;
    }
    void hungCallIsGivenUp() {
        QFETCH(int, hungMilliseconds);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        BoundedCall calls(100ms);
        const auto before = calls.run([] { return std::this_thread::get_id(); });
        QVERIFY(before);
        QElapsedTimer timer;
        timer.start();
        const auto hung = calls.run([ended, hungMilliseconds] {
            std::this_thread::sleep_for(std::chrono::milliseconds(hungMilliseconds));
            ended->store(true);
            return std::this_thread::get_id();
        });
        QVERIFY(!hung);
        const auto after = calls.run([] { return std::this_thread::get_id(); });
        QVERIFY(after);
        QVERIFY2(timer.elapsed() < hungMilliseconds - 50,
                 qPrintable(QString::number(timer.elapsed())));
        QVERIFY(*after != *before);
        QVERIFY(!ended->load());
        QTRY_VERIFY(ended->load());
    }
};

QTEST_GUILESS_MAIN(BoundedCallTest)
#include "tst_bounded_call.moc"
