// Printing the card on a CUPS scheduler of the test's own: what the user learns in each case.
#include "cups_library.h"
#include "holding_relay.h"
#include "id_card_window.h"
#include "print_messages.h"
#include "printing.h"
#include "private_cups.h"
#include "silent_name_server.h"
#include "silent_server.h"
#include "trickle_server.h"
#include "window_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// How the printer stands when the user presses 印刷.
enum class Setup {
    NoCups,
    NoDefault,
    MissingDefault,
    StoppedQueue,
    RejectingQueue,
    BackendRetries,
    BackendStops,
    BackendAborts,
    BackendCancels,
    FullSpool,
    FullTemporaryFolder,
    SilentServer,
    ServerFreezesWhilePrinting,
    CardClosedWhilePrinting,
    AbortedWithoutHistory,
    CancelledWithoutHistory,
    StalledNameLookup,
    TrickleServer,
    SignInAsked,
    Instance,
    HagakiPaper,
    TinyPaper,
    CupsEndsBeforeOk,
    Printed,
    Cancelled,
    QuestionClosed,
};

const QString Queue = QStringLiteral("KokoroCard");

// The prints whose end no one saw: the box says that it is not known whether the card printed.
bool outcomeUnknown(Setup setup) {
    return setup == Setup::ServerFreezesWhilePrinting || setup == Setup::AbortedWithoutHistory ||
           setup == Setup::CancelledWithoutHistory;
}

// The page that a print arrives on, in points, as the PDF gives it.
QSizeF pagePoints(Setup setup) {
    switch (setup) {
    case Setup::Instance:
        return {419.53, 595.28}; // A5, the instance's paper
    case Setup::HagakiPaper:
        return {419.53, 283.46}; // hagaki turned
    default:
        return {595.28, 841.89}; // A4
    }
}

// The page's size that pdfinfo gives.
QSizeF pdfPage(const QString& info) {
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())
                           : QSizeF();
}

// A free TCP port on 127.0.0.1, for a scheduler to listen on.
int freePort() {
    const TrickleServer probe;
    return probe.port();
}

// Whether this process has mounts of its own, apart from those of the process that started it
// (tests/ui/own-mounts.sh), which it may change without touching the system's.
bool ownMounts() {
    const QString mine = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/mnt"));
    const QString starter =
        QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/mnt").arg(::getppid()));
    return ::geteuid() == 0 && !mine.isEmpty() && !starter.isEmpty() && mine != starter;
}

// Gives this process a terminal of its own, as a program started from one has, and returns
// its other side to read what is written on it; -1 when it cannot be had. The terminal is
// kept to the end: closing its other side would hang the session up.
int takeTerminal() {
    static int master = -1;
    if (master >= 0) {
        return master;
    }
    const int opened = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (opened < 0 || ::grantpt(opened) != 0 || ::unlockpt(opened) != 0 || ::setsid() < 0) {
        return -1;
    }
    // The first terminal that a session leader opens becomes its own.
    if (::open(::ptsname(opened), O_RDWR) < 0) {
        return -1;
    }
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) | O_NONBLOCK);
    master = opened;
    return master;
}

// Runs a command; false when it could not run or failed.
bool succeeds(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

// Whether libcups is mapped into this process.
bool cupsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

// The dark area of a printed page at 96 dots an inch: where the black card lies.
QRect cardOnPage(const QImage& page) {
    QRect card;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 40) {
                card |= QRect(x, y, 1, 1);
            }
        }
    }
    return card;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class PrintingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<SilentServer> silent_;
    std::unique_ptr<SilentNameServer> nameServer_;
    std::unique_ptr<TrickleServer> trickle_;
    QStringList mounts_;

    QString path(const QString& name) const { return folder_->filePath(name); }
    QString printedFolder() const { return path(QStringLiteral("printed")); }

    // A tmpfs of 16 KiB at the path, as a disk that is full; false when it cannot be had.
    bool mountTinyDisk(const QString& where) {
        if (::geteuid() != 0 || !QDir().mkpath(where) ||
            !succeeds(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=16k", "tmpfs", where})) {
            return false;
        }
        mounts_ << where;
        return true;
    }

    // Bind-mounts a file of this test's over a file of the system's, in this process's own
    // mounts.
    bool mountOver(const QString& target, const QByteArray& content) {
        const QString source = path(QFileInfo(target).fileName());
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            return false;
        }
        file.close();
        if (!succeeds(QStringLiteral("mount"), {"--bind", source, target})) {
            return false;
        }
        mounts_.prepend(target);
        return true;
    }

    bool startCups(const QString& spool = QString(), const QString& configuration = QString()) {
        cups_ = std::make_unique<PrivateCups>(path(QStringLiteral("cups")), spool);
        cups_->addConfiguration(configuration);
        if (!QDir().mkpath(path(QStringLiteral("cups"))) || !cups_->start()) {
            qWarning("%s", qPrintable(cups_->error()));
            return false;
        }
        qputenv("CUPS_SERVER", cups_->socket().toLocal8Bit());
        return true;
    }

    bool addQueue(const QString& device, const QStringList& options = {}) {
        if (!cups_->command("lpadmin",
                            QStringList{"-p", Queue, "-E", "-v", device, "-m", "raw"} + options)) {
            qWarning("%s", qPrintable(cups_->error()));
            return false;
        }
        return true;
    }

    bool addSavingQueue() { return addQueue("kokoro-save:" + printedFolder()); }

    bool addFailingQueue(int backendStatus, const QString& errorPolicy) {
        return addQueue(QStringLiteral("kokoro-exit:/%1").arg(backendStatus),
                        {"-o", "printer-error-policy=" + errorPolicy});
    }

    QStringList printedFiles() const {
        return QDir(printedFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        for (const char* tool :
             {"cupsd", "lpadmin", "cupsdisable", "cupsreject", "pdfinfo", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty() &&
                QStandardPaths::findExecutable(QString::fromUtf8(tool), {"/usr/sbin", "/sbin"})
                    .isEmpty()) {
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
            }
        }
        QVERIFY(writePortraits({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
    }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir().mkpath(printedFolder()));
        QVERIFY(QDir().mkpath(path("home")));
        QVERIFY(QDir().mkpath(path("client")));
        // Nothing of the user's or the system's CUPS settings: no lpoptions, no client.conf.
        qputenv("HOME", path("home").toLocal8Bit());
        qputenv("CUPS_SERVERROOT", path("client").toLocal8Bit());
        qputenv("PRINTER", Queue.toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("CUPS_STATEDIR");
    }

    void cleanup() {
        cups_.reset();
        silent_.reset();
        nameServer_.reset();
        trickle_.reset();
        for (const QString& mount : std::as_const(mounts_)) {
            succeeds(QStringLiteral("umount"), {mount});
        }
        mounts_.clear();
        folder_.reset();
    }

    // The windows need no libcups: it is opened by the first print, so that the program starts
    // without it. This runs before the prints below.
    void cupsIsNotLoadedBeforeTheFirstPrint() {
        kokoro::ui::IdCardWindow card;
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(!cupsLoaded());
    }

    // Where libcups cannot be loaded, the user is told so, with the loader's reason.
    void missingCupsIsTold() {
        QString error;
        QVERIFY(!kokoro::platform::loadCupsLibrary(QStringLiteral("libkokoro-absent.so.2"), error));
        QVERIFY(error.contains(QStringLiteral("libkokoro-absent.so.2")));
        const kokoro::ui::Outcome told =
            kokoro::ui::printOutcome({kokoro::platform::PrintFailure::NoPrintSystem, {}, error});
        QVERIFY(!told.ok);
        QCOMPARE(told.reason,
                 QStringLiteral("印刷に使うライブラリ（CUPS の libcups）を読み込めないため、印刷"
                                "できません。\n") +
                     error);
        QVERIFY(!cupsLoaded());
    }

    // Each row: the printer's state, and the message the user sees after OK, below the box's
    // first line, or nothing when the page arrives whole.
    void printCard_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("message");
        const QString noPrinter = QStringLiteral("既定のプリンタが設定されていません。");
        const QString stopped =
            QStringLiteral("プリンタ「KokoroCard」が停止しているか、エラーの状態です。\n");
        const QString backendError = QStringLiteral("the test printer is out of order");
        QTest::newRow("no CUPS server") << Setup::NoCups << noPrinter;
        QTest::newRow("no default printer") << Setup::NoDefault << noPrinter;
        QTest::newRow("default names a missing queue") << Setup::MissingDefault << noPrinter;
        QTest::newRow("stopped queue") << Setup::StoppedQueue << stopped + "紙づまり";
        QTest::newRow("queue rejecting jobs") << Setup::RejectingQueue << stopped + "点検中";
        QTest::newRow("backend fails, job retried later")
            << Setup::BackendRetries
            << QStringLiteral(
                   "プリンタ「KokoroCard」で印刷できず、印刷ジョブは保留されました。\n") +
                   backendError;
        QTest::newRow("backend fails, queue stops")
            << Setup::BackendStops << stopped + backendError;
        QTest::newRow("backend fails, job aborted")
            << Setup::BackendAborts
            << QStringLiteral("プリンタ「KokoroCard」が印刷を中止しました。\n") + backendError;
        QTest::newRow("backend cancels the job")
            << Setup::BackendCancels
            << QStringLiteral("プリンタ「KokoroCard」の印刷ジョブが取り消されました。\n") +
                   backendError;
        QTest::newRow("scheduler's spool full")
            << Setup::FullSpool
            << QStringLiteral("印刷ジョブをプリンタに送れませんでした。\nRequest Entity Too Large");
        QTest::newRow("TMPDIR full") << Setup::FullTemporaryFolder << QString();
        QTest::newRow("server never answers")
            << Setup::SilentServer
            << QStringLiteral("プリンタのサーバ（CUPS）が3秒待っても応答しませんでした。");
        QTest::newRow("server stops answering while it prints")
            << Setup::ServerFreezesWhilePrinting
            << QStringLiteral("プリンタ「KokoroCard」の印刷ジョブがどうなったか確かめられませんで"
                              "した。\nプリンタのサーバ（CUPS）が3秒待っても応答しませんでした。");
        // CUPS forgets the reason of a queue stopped while it prints.
        QTest::newRow("card closed, then the printer stops")
            << Setup::CardClosedWhilePrinting << stopped.chopped(1);
        const QString vanished = QStringLiteral(
            "プリンタ「KokoroCard」の印刷ジョブがどうなったか確かめられませんでした。\n"
            "印刷ジョブは、印刷されたかどうかを残さずにサーバ（CUPS）の記録から消え"
            "ました。");
        QTest::newRow("job aborted, no job history") << Setup::AbortedWithoutHistory << vanished;
        QTest::newRow("job cancelled, no job history")
            << Setup::CancelledWithoutHistory << vanished;
        QTest::newRow("server's name lookup stalls")
            << Setup::StalledNameLookup
            << QStringLiteral("プリンタのサーバ（CUPS）「kokoro-stalls."
                              "test」に3秒待ってもつながりませんでした。");
        QTest::newRow("server answers a byte a second")
            << Setup::TrickleServer
            << QStringLiteral("プリンタのサーバ（CUPS）が3秒待っても応答しませんでした。");
        QTest::newRow("printer asks for a password")
            << Setup::SignInAsked
            << QStringLiteral("プリンタ「KokoroCard」はサインイン（ユーザ名とパスワード）を求めて"
                              "いますが、このプログラムからはサインインできません。");
        QTest::newRow("instance of lpoptions, on its own paper") << Setup::Instance << QString();
        QTest::newRow("hagaki: the page turned") << Setup::HagakiPaper << QString();
        QTest::newRow("paper smaller than the card either way")
            << Setup::TinyPaper
            << QStringLiteral(
                   "プリンタ「KokoroCard」の用紙（74 × 105 mm）が小さすぎて、実寸では印刷"
                   "できません。");
        QTest::newRow("CUPS ended before OK") << Setup::CupsEndsBeforeOk << noPrinter;
        QTest::newRow("printed") << Setup::Printed << QString();
        QTest::newRow("question cancelled") << Setup::Cancelled << QString();
        QTest::newRow("question closed") << Setup::QuestionClosed << QString();
    }

    void printCard() {
        QFETCH(Setup, setup);
        QFETCH(QString, message);
        switch (setup) {
        case Setup::NoCups:
            qputenv("CUPS_SERVER", path("absent.sock").toLocal8Bit());
            break;
        case Setup::SilentServer:
            silent_ = std::make_unique<SilentServer>(path("silent.sock"));
            QVERIFY(silent_->isListening());
            qputenv("CUPS_SERVER", path("silent.sock").toLocal8Bit());
            break;
        case Setup::FullSpool:
            if (!mountTinyDisk(path("spool"))) {
                QSKIP("a full disk is a 16 KiB tmpfs, which only root can mount");
            }
            QVERIFY(startCups(path("spool")));
            QVERIFY(addSavingQueue());
            break;
        case Setup::StalledNameLookup:
            // The server's name goes to a name server that never answers, for 30 seconds.
            if (!ownMounts()) {
                QSKIP("a stalled name lookup needs root and mounts of the test's own "
                      "(tests/ui/own-mounts.sh)");
            }
            nameServer_ = std::make_unique<SilentNameServer>("127.77.0.1");
            QVERIFY(nameServer_->isListening());
            QVERIFY(mountOver("/etc/resolv.conf",
                              "nameserver 127.77.0.1\noptions timeout:30 attempts:1\n"));
            QVERIFY(mountOver("/etc/nsswitch.conf", "hosts: dns\n"));
            qputenv("CUPS_SERVER", "kokoro-stalls.test:631");
            break;
        case Setup::TrickleServer:
            trickle_ = std::make_unique<TrickleServer>();
            QVERIFY(trickle_->port() > 0);
            qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(trickle_->port()));
            break;
        case Setup::AbortedWithoutHistory:
        case Setup::CancelledWithoutHistory:
            QVERIFY(startCups({}, QStringLiteral("PreserveJobHistory No\n")));
            break;
        case Setup::SignInAsked: {
            // Over TCP, as to a server elsewhere: on its socket the scheduler knows the user.
            const int port = freePort();
            QVERIFY(port > 0);
            QVERIFY(startCups({}, QStringLiteral("Listen 127.0.0.1:%1\n"
                                                 "<Policy sign-in>\n"
                                                 "  <Limit Create-Job Print-Job Send-Document>\n"
                                                 "    AuthType Basic\n"
                                                 "    Require valid-user\n"
                                                 "    Order deny,allow\n"
                                                 "  </Limit>\n"
                                                 "  <Limit All>\n"
                                                 "    Order deny,allow\n"
                                                 "  </Limit>\n"
                                                 "</Policy>\n")
                                      .arg(port)));
            QVERIFY(
                addQueue("kokoro-save:" + printedFolder(), {"-o", "printer-op-policy=sign-in"}));
            qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
            // No certificate of the scheduler's lets libcups in without a password.
            qputenv("CUPS_STATEDIR", path("client").toLocal8Bit());
            break;
        }
        case Setup::FullTemporaryFolder: {
            if (!mountTinyDisk(path("temp"))) {
                QSKIP("a full disk is a 16 KiB tmpfs, which only root can mount");
            }
            QFile filler(path("temp/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            qputenv("TMPDIR", path("temp").toLocal8Bit());
            QVERIFY(startCups());
            QVERIFY(addSavingQueue());
            break;
        }
        default:
            QVERIFY(startCups());
            break;
        }
        switch (setup) {
        case Setup::NoDefault:
            QVERIFY(addSavingQueue());
            qunsetenv("PRINTER");
            break;
        case Setup::MissingDefault:
            QVERIFY(addSavingQueue());
            qputenv("PRINTER", "KokoroNowhere");
            break;
        case Setup::StoppedQueue:
            QVERIFY(addSavingQueue());
            QVERIFY(cups_->command("cupsdisable", {"-r", "紙づまり", Queue}));
            break;
        case Setup::RejectingQueue:
            QVERIFY(addSavingQueue());
            QVERIFY(cups_->command("cupsreject", {"-r", "点検中", Queue}));
            break;
        case Setup::BackendRetries:
            QVERIFY(addFailingQueue(1, "retry-job"));
            break;
        case Setup::BackendStops:
            QVERIFY(addFailingQueue(1, "stop-printer"));
            break;
        case Setup::BackendAborts:
            QVERIFY(addFailingQueue(1, "abort-job"));
            break;
        case Setup::BackendCancels:
            // A backend's status 5 tells the scheduler to cancel the job.
            QVERIFY(addFailingQueue(5, "stop-printer"));
            break;
        case Setup::ServerFreezesWhilePrinting:
        case Setup::CancelledWithoutHistory:
            QVERIFY(addQueue("kokoro-wait:/60"));
            break;
        case Setup::CardClosedWhilePrinting:
            QVERIFY(addQueue("kokoro-wait:/6"));
            break;
        case Setup::AbortedWithoutHistory:
            QVERIFY(addFailingQueue(1, "abort-job"));
            break;
        case Setup::Instance: {
            // As `lp` prints to it: the queue's instance, with a paper of its own.
            QVERIFY(addSavingQueue());
            QVERIFY(QDir().mkpath(path("home/.cups")));
            QFile options(path("home/.cups/lpoptions"));
            QVERIFY(options.open(QIODevice::WriteOnly));
            QVERIFY(options.write("Dest KokoroCard/card media=iso_a5_148x210mm\n") > 0);
            qputenv("LPDEST", "KokoroCard/card");
            break;
        }
        case Setup::HagakiPaper:
            // 100 by 148 mm: the card and its margins, 117 mm wide, fit only across it.
            QVERIFY(addQueue("kokoro-save:" + printedFolder(),
                             {"-o", "media-default=jpn_hagaki_100x148mm"}));
            break;
        case Setup::TinyPaper:
            QVERIFY(addQueue("kokoro-save:" + printedFolder(),
                             {"-o", "media-default=iso_a7_74x105mm"}));
            break;
        case Setup::CupsEndsBeforeOk:
        case Setup::Printed:
        case Setup::Cancelled:
        case Setup::QuestionClosed:
            QVERIFY(addSavingQueue());
            break;
        default:
            break;
        }

        // A terminal of the program's own, as when it is started from one: libcups must not ask
        // for a password on it.
        int terminal = -1;
        if (setup == Setup::SignInAsked) {
            terminal = takeTerminal();
            if (terminal < 0) {
                QSKIP("the test cannot have a terminal of its own (it leads a process group)");
            }
        }
        const QString headline =
            outcomeUnknown(setup)
                ? QStringLiteral("IDカードが印刷されたかどうか確かめられませんでした。\n")
                : QStringLiteral("IDカードを印刷できませんでした。\n");

        // On the heap: a card that the user closes while it prints is deleted, as in the program.
        QPointer<kokoro::ui::IdCardWindow> card = new kokoro::ui::IdCardWindow;
        const auto deleteCard = qScopeGuard([&card] { delete card.data(); });
        card->setAttribute(Qt::WA_DeleteOnClose, setup == Setup::CardClosedWhilePrinting);
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QSignalSpy ended(card, &kokoro::ui::IdCardWindow::printEnded);
        QString report;
        QPointer<QTimer> reportWatch;
        // A print that ends without a box leaves its watch unused: a later case's box must not
        // meet it.
        const auto forgetWatch = qScopeGuard([&] { delete reportWatch.data(); });
        whenModalOpens([&](QWidget* question) {
            if (setup == Setup::Cancelled) {
                QTest::keyClick(question, Qt::Key_Escape);
                return;
            }
            if (setup == Setup::QuestionClosed) {
                question->close();
                return;
            }
            if (setup == Setup::CupsEndsBeforeOk) {
                cups_->stop();
            }
            QTest::keyClick(question, Qt::Key_Return);
            reportWatch = whenModalOpens([&](QWidget* box) {
                report = qobject_cast<QMessageBox*>(box)->text();
                box->close();
            });
        });
        card->printCard();
        if (setup == Setup::Cancelled || setup == Setup::QuestionClosed) {
            QVERIFY(child<QPushButton>(card, "印刷")->isVisible());
            QVERIFY(cups_->command("lpstat", {"-W", "all", "-o"}));
            QCOMPARE(ended.count(), 0);
            QVERIFY(printedFiles().isEmpty());
            return;
        }
        // Nothing waits for CUPS inside the event: the answers come later, through the event
        // loop, and 印刷 stays hidden until the printer has the card or has refused it.
        QCOMPARE(ended.count(), 0);
        QVERIFY(child<QPushButton>(card, "印刷")->isHidden());
        if (setup == Setup::ServerFreezesWhilePrinting || setup == Setup::CardClosedWhilePrinting ||
            setup == Setup::CancelledWithoutHistory) {
            // 印刷 is back once the printer has the card; the job is still being followed.
            QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(card, "印刷")->isVisible(), 30000);
            QCOMPARE(ended.count(), 0);
        }
        if (setup == Setup::ServerFreezesWhilePrinting) {
            QVERIFY(cups_->freeze());
        }
        if (setup == Setup::CancelledWithoutHistory) {
            QVERIFY(cups_->command("cancel", {"-a", Queue}));
        }
        if (setup == Setup::CardClosedWhilePrinting) {
            // The print goes on after the card has gone, and its failure has a box of its own.
            card->close();
            QTRY_VERIFY(!card);
            QVERIFY(cups_->command("cupsdisable", {"-r", "紙づまり", Queue}));
            QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), 30000);
            QCOMPARE(report, headline + message);
            QVERIFY(printedFiles().isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QVERIFY(child<QPushButton>(card, "印刷")->isVisible());
        if (terminal >= 0) {
            char said[256];
            const ssize_t read = ::read(terminal, said, sizeof said);
            QVERIFY2(read <= 0, QByteArray(said, static_cast<int>(qMax<ssize_t>(read, 0))));
        }
        if (!message.isEmpty()) {
            QCOMPARE(report, headline + message);
            QCOMPARE(ended.first().first().toBool(), false);
            // Nothing printed, and no job that lacks part of its document is left waiting.
            QVERIFY(printedFiles().isEmpty());
            if (setup == Setup::FullSpool) {
                QVERIFY(cups_->command("lpstat", {"-o"}));
                QVERIFY2(!cups_->error().contains(Queue + "-"), qPrintable(cups_->error()));
            }
            return;
        }
        QCOMPARE(report, QString());
        QCOMPARE(ended.first().first().toBool(), true);

        // The page arrived whole: one page, the card on it at its true size.
        QCOMPARE(printedFiles(), QStringList{"job-1"});
        const QString pdf = QDir(printedFolder()).filePath("job-1");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        QCOMPARE(info.exitCode(), 0);
        const QString described = QString::fromUtf8(info.readAll());
        QVERIFY(described.contains(QRegularExpression("Pages: +1\n")));
        // On the paper the printer was chosen with, turned where the card fits only that way.
        const QSizeF page = pdfPage(described);
        QVERIFY2(qAbs(page.width() - pagePoints(setup).width()) < 1.5 &&
                     qAbs(page.height() - pagePoints(setup).height()) < 1.5,
                 qPrintable(described));
        QVERIFY(succeeds(QStringLiteral("pdftoppm"),
                         {"-r", "96", "-png", "-singlefile", pdf, path("page")}));
        const QRect drawn = cardOnPage(QImage(path("page.png")));
        // 97.1 by 32.3 mm is 367 by 122 pixels at 96 dots an inch.
        QVERIFY2(qAbs(drawn.width() - 367) <= 2 && qAbs(drawn.height() - 122) <= 2,
                 qPrintable(
                     QStringLiteral("card drawn %1 x %2").arg(drawn.width()).arg(drawn.height())));
    }

    // A printer query that the server answers only long after the time limit, while the job
    // is followed: the connection it was asked on is never used again, neither for a request
    // nor to close it while the call is still in it, and the job is followed on a new one to
    // its end.
    void lateAnswerLeavesItsConnection() {
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-wait:/8"));
        HoldingRelay relay(path("relay.sock"), cups_->socket(), 30000);
        QVERIFY(relay.isListening());
        qputenv("CUPS_SERVER", path("relay.sock").toLocal8Bit());
        QWidget window;
        window.resize(100, 50);
        auto* print = new kokoro::ui::WindowPrint(&window);
        QSignalSpy finished(print, &kokoro::ui::WindowPrint::finished);
        print->start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY(relay.held());
        QVERIFY(!relay.usedWhileHeld());
        const auto outcome = finished.first().first().value<kokoro::ui::Outcome>();
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    }

    // The system's libcups, as the prints open it, has every call that printing makes.
    void systemCupsHasEveryCall() {
        QString error;
        QVERIFY2(kokoro::platform::cupsLibrary(error), qPrintable(error));
        QVERIFY(cupsLoaded());
    }
};

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
