// SIGTERM, SIGHUP and SIGINT end the program in order, with the status a shell gives the signal.
#include "ending_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const char* const EndedProgram = "--ended-program";

// Says how far its close-down went; one that hangs hangs after it has said so.
struct CloseDown {
    bool hangs = false;
    ~CloseDown() {
        std::puts("destroyed");
        std::fflush(stdout);
        while (hangs) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
};

// The program that the test ends with a signal, once it has said that its event loop runs.
// Its close-down hangs where its argument says so.
int endedProgram(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    kokoro::platform::endOnSignals(std::chrono::seconds(1));
    const CloseDown closeDown{argc > 2 && std::strcmp(argv[2], "hangs") == 0};
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] {
        std::puts("about to quit");
        std::fflush(stdout);
    });
    QTimer::singleShot(0, [] {
        std::puts("running");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

} // namespace

class EndingSignalsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the signal, whether the close-down hangs, and the status.
    void endedInOrder_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("hangs");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << 129;
        QTest::newRow("SIGINT") << int(SIGINT) << false << 130;
        QTest::newRow("SIGTERM, close-down hangs") << int(SIGTERM) << true << 143;
    }
    void endedInOrder() {
        QFETCH(int, number);
        QFETCH(bool, hangs);
        QFETCH(int, status);
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(),
                      {EndedProgram, hangs ? QStringLiteral("hangs") : QString()});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("running\n"),
                                  qPrintable(said + program.readAllStandardError()), 20000);
        said.clear();
        QElapsedTimer ended;
        ended.start();
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), number), 0);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        said += program.readAllStandardOutput();
        QCOMPARE(said, QByteArray("about to quit\ndestroyed\n"));
        // The bound of one second, and not much more.
        QVERIFY2(ended.elapsed() < 5000, qPrintable(QString::number(ended.elapsed())));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], EndedProgram) == 0) {
        return endedProgram(argc, argv);
    }
    QCoreApplication application(argc, argv);
    EndingSignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ending_signals.moc"
