// Printing the card on a CUPS scheduler of the test's own: what the user learns in each case.
#include "cups_library.h"
#include "id_card_window.h"
#include "print_messages.h"
#include "private_cups.h"
#include "silent_server.h"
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

#include <unistd.h>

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
    CupsEndsBeforeOk,
    Printed,
    Cancelled,
    QuestionClosed,
};

const QString Queue = QStringLiteral("KokoroCard");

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

    bool startCups(const QString& spool = QString()) {
        cups_ = std::make_unique<PrivateCups>(path(QStringLiteral("cups")), spool);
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
    }

    void cleanup() {
        cups_.reset();
        silent_.reset();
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

    // Each row: the printer's state, and the message the user sees after OK, or nothing when
    // the page arrives whole.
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
            QVERIFY(addQueue("kokoro-wait:/60"));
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

        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSignalSpy ended(&card, &kokoro::ui::IdCardWindow::printEnded);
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
        card.printCard();
        if (setup == Setup::Cancelled || setup == Setup::QuestionClosed) {
            QVERIFY(child<QPushButton>(&card, "印刷")->isVisible());
            QVERIFY(cups_->command("lpstat", {"-W", "all", "-o"}));
            QCOMPARE(ended.count(), 0);
            QVERIFY(printedFiles().isEmpty());
            return;
        }
        // Nothing waits for CUPS inside the event: the answers come later, through the event
        // loop, and 印刷 stays hidden until the printer has the card or has refused it.
        QCOMPARE(ended.count(), 0);
        QVERIFY(child<QPushButton>(&card, "印刷")->isHidden());
        if (setup == Setup::ServerFreezesWhilePrinting) {
            // 印刷 is back once the printer has the card; the job is still being followed.
            QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(&card, "印刷")->isVisible(), 30000);
            QCOMPARE(ended.count(), 0);
            QVERIFY(cups_->freeze());
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QVERIFY(child<QPushButton>(&card, "印刷")->isVisible());
        if (!message.isEmpty()) {
            QCOMPARE(report, QStringLiteral("IDカードを印刷できませんでした。\n") + message);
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
        QVERIFY(QString::fromUtf8(info.readAll()).contains(QRegularExpression("Pages: +1\n")));
        QVERIFY(succeeds(QStringLiteral("pdftoppm"),
                         {"-r", "96", "-png", "-singlefile", pdf, path("page")}));
        const QRect drawn = cardOnPage(QImage(path("page.png")));
        // 97.1 by 32.3 mm is 367 by 122 pixels at 96 dots an inch.
        QVERIFY2(qAbs(drawn.width() - 367) <= 2 && qAbs(drawn.height() - 122) <= 2,
                 qPrintable(
                     QStringLiteral("card drawn %1 x %2").arg(drawn.width()).arg(drawn.height())));
    }

    // A card closed while its job is followed takes the watch with it: the job's later failure
    // reaches no one and opens no box.
    void closingTheCardEndsTheWatch() {
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-wait:/60"));
        auto* card = new kokoro::ui::IdCardWindow;
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        whenModalOpens([](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
        card->printCard();
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(card, "印刷")->isVisible(), 30000);
        QPointer<kokoro::ui::IdCardWindow> closed(card);
        card->close();
        QTRY_VERIFY(!closed);
        QVERIFY(cups_->command("cupsdisable", {"-r", "紙づまり", Queue}));
        // Long enough for the watch, had it gone on, to see the stopped queue twice.
        QTest::qWait(1500);
        QVERIFY(!QApplication::activeModalWidget());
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
