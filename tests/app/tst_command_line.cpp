// Tests of the program's command line: --help, --version and what it does not take, answered
// without a display.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

// Runs the built program as a child process, with the display variables taken out of its
// environment, and compares its exit code, stdout and stderr with fixed texts. The data functions
// list command lines, run() starts the program once for each, and Run carries the three results
// back to the test. The disk-full test sets up its own process, since it has to redirect stdout
// before the start. Exit code 0 goes with an answer on stdout, 2 with a message on stderr, and 1
// with help that could not be written.
struct Run {
    // Stays -1 when the program did not start, crashed or ran out of time. No test expects -1, so
    // such a run fails the status comparison.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program with no display to go to: an answer that needed one would say so and end with 2.
QProcess* programWithoutDisplay(QObject* parent) {
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: an inherited "offscreen" would let Qt start without a display,
    // and the missing-display answer would not come.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process->setProcessEnvironment(environment);
    process->setProgram(QStringLiteral(KOKORO_PROGRAM));
    return process;
}

Run run(const QStringList& arguments) {
    // Never started itself: it is only the parent that deletes the real process on return, and
    // deleting a QProcess kills a child that is still running after the wait.
    QProcess process;
    QProcess* program = programWithoutDisplay(&process);
    program->setArguments(arguments);
    program->start();
    Run result;
    if (program->waitForFinished(30000) && program->exitStatus() == QProcess::NormalExit) {
        result.status = program->exitCode();
    }
    // Read even after a failed wait, so that whatever the program did print shows up in the
    // comparison.
    result.out = program->readAllStandardOutput();
    result.err = program->readAllStandardError();
    return result;
}

const QByteArray Usage = "Usage: kokoromitoosu [OPTION]\n"
                         "ココロミトオス, a mock diagnosis of your name, in Japanese.\n"
                         "Without an option it opens its input window on the display.\n"
                         "\n"
                         "  -h, --help     show this help and exit\n"
                         "  -v, --version  show the version and exit\n";
// Joined by the compiler from adjacent literals, so KOKORO_VERSION has to be a string literal, not
// a number or a variable.
const QByteArray Version = "kokoromitoosu " KOKORO_VERSION "\n";
// The leading newline ends the error line before it, so the rows give their messages without one.
const QByteArray TryHelp = "\nTry 'kokoromitoosu --help' for more information.\n";

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << Usage << QByteArray();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << Usage << QByteArray();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << Version << QByteArray();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << Version << QByteArray();
        // Help wins whatever the order: -v comes first here, yet the usage is expected.
        QTest::newRow("help before version")
            << QStringList{"-v", "-h"} << 0 << Usage << QByteArray();
        // Read as -h and -v in one word, so help wins here too.
        QTest::newRow("short options together") << QStringList{"-hv"} << 0 << Usage << QByteArray();
        QTest::newRow("an unknown long option")
            << QStringList{"--bogus"} << 2 << QByteArray()
            << "kokoromitoosu: unknown option '--bogus'" + TryHelp;
        QTest::newRow("an unknown short option") << QStringList{"-x"} << 2 << QByteArray()
                                                 << "kokoromitoosu: unknown option '-x'" + TryHelp;
        // A mistake beats a valid option, even one that stands before it: status 2, and no usage
        // on stdout.
        QTest::newRow("an unknown option beside --help")
            << QStringList{"--help", "--settings"} << 2 << QByteArray()
            << "kokoromitoosu: unknown option '--settings'" + TryHelp;
        // One dash starts a run of one-letter options, so "-platform" fails at its first letter,
        // p, and "offscreen" is not reported.
        QTest::newRow("Qt's own options are not taken either")
            << QStringList{"-platform", "offscreen"} << 2 << QByteArray()
            << "kokoromitoosu: unknown option '-p'" + TryHelp;
        QTest::newRow("a value for --version")
            << QStringList{"--version=2"} << 2 << QByteArray()
            << "kokoromitoosu: Unexpected value after '--version'." + TryHelp;
        QTest::newRow("an argument") << QStringList{"名前"} << 2 << QByteArray()
                                     << "kokoromitoosu: unexpected argument '名前'" + TryHelp;
        QTest::newRow("an argument beside --help")
            << QStringList{"--help", "名前"} << 2 << QByteArray()
            << "kokoromitoosu: unexpected argument '名前'" + TryHelp;
        QTest::newRow("an argument beside --version")
            << QStringList{"名前", "-v"} << 2 << QByteArray()
            << "kokoromitoosu: unexpected argument '名前'" + TryHelp;
        // After "--" everything is a plain argument, so even --help is refused as one.
        QTest::newRow("an argument after --")
            << QStringList{"--", "--help"} << 2 << QByteArray()
            << "kokoromitoosu: unexpected argument '--help'" + TryHelp;
    }
    // Each is answered at once, on stdout when asked for and on stderr when wrong, and the
    // program ends without looking for a display.
    void answers() {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        // QTEST leaves the function at the first mismatch. With stderr compared first, a failure
        // shows the program's own message before a bare status number.
        QTEST(result.err, "err");
        QTEST(result.out, "out");
        QTEST(result.status, "status");
    }

    // Without an option, or with "--" alone, the program goes for its windows: here that is
    // the one line about the missing display.
    void noOption_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("-- alone") << QStringList{"--"};
    }
    void noOption() {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        // Only the start of the line is fixed; whatever follows it may change without breaking the
        // test.
        QVERIFY2(result.err.startsWith("kokoromitoosu: no display to open its windows on"),
                 result.err.constData());
    }

    // A help that cannot be written (stdout on a full disk) is a failure, not a success.
    void helpOnFullDisk() {
        QProcess owner;
        QProcess* program = programWithoutDisplay(&owner);
        program->setArguments({QStringLiteral("--help")});
        // On Linux each write to /dev/full fails with ENOSPC, which stands in for a full disk
        // without filling one.
        program->setStandardOutputFile(QStringLiteral("/dev/full"));
        program->start();
        QVERIFY(program->waitForFinished(30000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
    }
};

// Runs on a QCoreApplication, so the tests need no display themselves.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
