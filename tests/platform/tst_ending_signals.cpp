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
// Its close-down hangs, or its event loop is stuck, where its argument says so.
int endedProgram(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    kokoro::platform::endOnSignals(std::chrono::seconds(1));
    const QByteArray how = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const CloseDown closeDown{how == "hangs"};
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] {
        std::puts("about to quit");
        std::fflush(stdout);
    });
    QTimer::singleShot(0, [how] {
        std::puts("running");
        std::fflush(stdout);
        while (how == "stuck") {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    return QCoreApplication::exec();
}

} // namespace

class EndingSignalsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the signal, how the program fails to end (nothing, its close-down hangs, its
    // event loop is stuck), its status and what it said on its way out.
    void endedInOrder_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("said");
        const QByteArray inOrder("about to quit\ndestroyed\n");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QString() << 143 << inOrder;
        QTest::newRow("SIGHUP") << int(SIGHUP) << QString() << 129 << inOrder;
        QTest::newRow("SIGINT") << int(SIGINT) << QString() << 130 << inOrder;
        QTest::newRow("SIGTERM, close-down hangs") << int(SIGTERM) << "hangs" << 143 << inOrder;
        QTest::newRow("SIGTERM, event loop stuck")
            << int(SIGTERM) << "stuck" << 143 << QByteArray();
    }
    void endedInOrder() {
        QFETCH(int, number);
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QByteArray, said);
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {EndedProgram, how});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("running\n"),
                                  qPrintable(output + program.readAllStandardError()), 20000);
        output.clear();
        QElapsedTimer ended;
        ended.start();
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), number), 0);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        output += program.readAllStandardOutput();
        QCOMPARE(output, said);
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
