// Printing the card on a CUPS scheduler of the test's own: what the user learns in each case.
#include "cups_job.h"
#include "cups_library.h"
#include "holding_relay.h"
#include "id_card_window.h"
#include "print_messages.h"
#include "printing.h"
#include "private_cups.h"
#include "silent_name_server.h"
#include "silent_server.h"
#include "slow_accept_relay.h"
#include "trickle_server.h"
#include "window_test_support.h"

#include <QDir>
#include <QElapsedTimer>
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

#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

const QString Queue = QStringLiteral("KokoroCard");
// The printer of a class queue: a device named "class:DEVICE" makes Queue a class whose only
// member this is, on DEVICE.
const QString Member = QStringLiteral("KokoroMember");
const QString ClassDevice = QStringLiteral("class:");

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

// The box's first line where the card did not print, and where it may have.
const QString NotPrinted = QStringLiteral("IDカードを印刷できませんでした。\n");
const QString Unconfirmed =
    QStringLiteral("IDカードが印刷されたかどうか確かめられませんでした。\n");
const QString Stopped =
    QStringLiteral("プリンタ「KokoroCard」が停止しているか、エラーの状態です。\n");
const QString NoPrinter = QStringLiteral("既定のプリンタが設定されていません。");
const QString NotAnswering =
    QStringLiteral("プリンタのサーバ（CUPS）が3秒待っても応答しませんでした。");
const QString BackendError = QStringLiteral("the test printer is out of order");
const QString MayStillPrint =
    QStringLiteral("印刷ジョブを取り消せたかどうか確かめられず、あとで印刷されることがあります。");
const QString JobStateUnknown =
    QStringLiteral("プリンタ「KokoroCard」の印刷ジョブがどうなったか確かめられませんでした。\n");

// What the user saw of one print from the card: the box, if one opened, and whether the card
// said that it printed.
struct Told {
    QString report;
    bool printed = false;
};

// How the server that the card prints on is set up before 印刷 is pressed.
enum class Server {
    SilentServer,
    StalledNameLookup,
    TrickleServer,
    FreezesWhilePrinting,
    SignInAsked,
    LateDocumentAnswer,
    LateDocumentAnswerWhilePrinting
};

// The A4 page, in points, as the PDF gives it.
const QSizeF A4Points(595.28, 841.89);

} // namespace

Q_DECLARE_METATYPE(Server)

class PrintingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<SilentServer> silent_;
    std::unique_ptr<SilentNameServer> nameServer_;
    std::unique_ptr<TrickleServer> trickle_;
    std::unique_ptr<HoldingRelay> relay_;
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

    // The queue on the device, with its lpadmin options; a class of one member where the device
    // says so, the options then the member's.
    bool addQueue(const QString& device, const QStringList& options = {}) {
        const bool asClass = device.startsWith(ClassDevice);
        const QString printer = asClass ? Member : Queue;
        const QString printerDevice = asClass ? device.mid(ClassDevice.size()) : device;
        if (!cups_->command("lpadmin",
                            QStringList{"-p", printer, "-E", "-v", printerDevice, "-m", "raw"} +
                                options) ||
            (asClass &&
             (!cups_->command("lpadmin", {"-p", Member, "-c", Queue}) ||
              !cups_->command("cupsenable", {Queue}) || !cups_->command("cupsaccept", {Queue})))) {
            qWarning("%s", qPrintable(cups_->error()));
            return false;
        }
        return true;
    }

    // The printer that prints the queue's jobs: the member of a class, else the queue.
    static QString printingQueue(const QString& device) {
        return device.startsWith(ClassDevice) ? Member : Queue;
    }

    bool addSavingQueue() { return addQueue("kokoro-save:" + printedFolder()); }

    // How many subscriptions to events the scheduler holds, on every queue; -1 where it does
    // not say. Asked on a thread of its own, since libcups keeps its last error for each
    // thread, and on the scheduler's own socket, past any relay of this thread's.
    int subscriptionCount() const {
        int count = -1;
        std::thread([&count, socket = cups_->socket().toLocal8Bit()] {
            QString error;
            const kokoro::platform::CupsLibrary* cups = kokoro::platform::cupsLibrary(error);
            if (!cups) {
                return;
            }
            http_t* http = cups->connect2(socket.constData(), 0, nullptr, AF_UNSPEC,
                                          HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
            if (!http) {
                return;
            }
            const auto closeAtEnd = qScopeGuard([cups, http] { cups->close(http); });
            ipp_t* request = cups->newRequest(IPP_OP_GET_SUBSCRIPTIONS);
            cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            "ipp://localhost/");
            cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, cups->user());
            ipp_t* response = cups->doRequest(http, request, "/");
            if (!response) {
                return;
            }
            const ipp_status_t status = cups->lastError();
            count = 0;
            for (ipp_attribute_t* attribute = cups->firstAttribute(response); attribute;
                 attribute = cups->nextAttribute(response)) {
                const char* name = cups->getName(attribute);
                count += name && QByteArrayView(name) == "notify-subscription-id";
            }
            if (status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_FOUND) {
                count = -1;
            }
            cups->deleteMessage(response);
        }).join();
        return count;
    }

    QStringList printedFiles() const {
        return QDir(printedFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    // Prints the card as the user does, 印刷 then OK, and waits for the end: what the user
    // was told. atQuestion runs as OK is pressed; whileFollowed, once the printer has the card
    // and 印刷 is back while the job is still followed. The card is on the heap, as in the
    // program, and closing it deletes it.
    void printFromCard(Told& told, const std::function<void()>& atQuestion = {},
                       const std::function<void()>& whileFollowed = {}) {
        QPointer<kokoro::ui::IdCardWindow> card = new kokoro::ui::IdCardWindow;
        const auto deleteCard = qScopeGuard([&card] { delete card.data(); });
        card->setAttribute(Qt::WA_DeleteOnClose, false);
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QSignalSpy ended(card, &kokoro::ui::IdCardWindow::printEnded);
        QPointer<QTimer> reportWatch;
        // A print that ends without a box leaves its watch unused: a later case's box must not
        // meet it.
        const auto forgetWatch = qScopeGuard([&] { delete reportWatch.data(); });
        whenModalOpens([&](QWidget* question) {
            if (atQuestion) {
                atQuestion();
            }
            QTest::keyClick(question, Qt::Key_Return);
            reportWatch = whenModalOpens([&](QWidget* box) {
                told.report = qobject_cast<QMessageBox*>(box)->text();
                box->close();
            });
        });
        card->printCard();
        // Nothing waits for CUPS inside the event: the answers come later, through the event
        // loop, and 印刷 stays hidden until the printer has the card or has refused it.
        QCOMPARE(ended.count(), 0);
        QVERIFY(child<QPushButton>(card, "印刷")->isHidden());
        if (whileFollowed) {
            QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(card, "印刷")->isVisible(), 30000);
            QCOMPARE(ended.count(), 0);
            whileFollowed();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QVERIFY(child<QPushButton>(card, "印刷")->isVisible());
        told.printed = ended.first().first().toBool();
    }

    // The card did not print, and the user was told why: nothing arrived at the printer, and
    // the scheduler, where it still runs, holds no job of the card's, which would print later.
    void expectNotPrinted(const Told& told, const QString& expected) {
        QCOMPARE(told.report, expected);
        QVERIFY(!told.printed);
        QVERIFY(printedFiles().isEmpty());
        if (cups_ && cups_->running()) {
            QVERIFY(cups_->command("lpstat", {"-o"}));
            QVERIFY2(!cups_->error().contains(Queue + "-"), qPrintable(cups_->error()));
        }
    }

    // The card printed without a box: one page of that size, in points, the card on it at its
    // true size.
    void expectPrintedPage(const Told& told, const QSizeF& points) {
        QCOMPARE(told.report, QString());
        QVERIFY(told.printed);
        QCOMPARE(printedFiles(), QStringList{"job-1"});
        const QString pdf = QDir(printedFolder()).filePath("job-1");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        QCOMPARE(info.exitCode(), 0);
        const QString described = QString::fromUtf8(info.readAll());
        QVERIFY(described.contains(QRegularExpression("Pages: +1\n")));
        const QSizeF page = pdfPage(described);
        QVERIFY2(qAbs(page.width() - points.width()) < 1.5 &&
                     qAbs(page.height() - points.height()) < 1.5,
                 qPrintable(described));
        QVERIFY(succeeds(QStringLiteral("pdftoppm"),
                         {"-r", "96", "-png", "-singlefile", pdf, path("page")}));
        const QRect drawn = cardOnPage(QImage(path("page.png")));
        // 97.1 by 32.3 mm is 367 by 122 pixels at 96 dots an inch.
        QVERIFY2(qAbs(drawn.width() - 367) <= 2 && qAbs(drawn.height() - 122) <= 2,
                 qPrintable(
                     QStringLiteral("card drawn %1 x %2").arg(drawn.width()).arg(drawn.height())));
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
        relay_.reset();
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
        const QString error =
            kokoro::platform::cupsLibraryError(QStringLiteral("libkokoro-absent.so.2"));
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

    // The check of the default printer refuses the print before anything is sent. Each row:
    // whether a scheduler runs, the queue's device (none: no queue) and lpadmin options, a
    // command run on the queue then, the default printer (PRINTER), whether the scheduler ends
    // while the question is open, and the message below the box's first line.
    void printerRefused_data() {
        QTest::addColumn<bool>("scheduler");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("endsAtQuestion");
        QTest::addColumn<QString>("message");
        const QString saving = QStringLiteral("kokoro-save:@printed");
        const QStringList none;
        QTest::newRow("no CUPS server")
            << false << QString() << none << none << Queue << false << NoPrinter;
        QTest::newRow("no default printer")
            << true << saving << none << none << QString() << false << NoPrinter;
        QTest::newRow("default names a missing queue")
            << true << saving << none << none << "KokoroNowhere" << false << NoPrinter;
        QTest::newRow("stopped queue")
            << true << saving << none << QStringList{"cupsdisable", "-r", "紙づまり", Queue}
            << Queue << false << Stopped + "紙づまり";
        QTest::newRow("queue rejecting jobs")
            << true << saving << none << QStringList{"cupsreject", "-r", "点検中", Queue} << Queue
            << false << Stopped + "点検中";
        QTest::newRow("paper smaller than the card either way")
            << true << saving << QStringList{"-o", "media-default=iso_a7_74x105mm"} << none << Queue
            << false
            << QStringLiteral(
                   "プリンタ「KokoroCard」の用紙（74 × 105 mm）が小さすぎて、実寸では印刷"
                   "できません。");
        // 110 by 60 mm: the card, 97.1 by 32.3 mm, fits with a margin on one side, not on both.
        QTest::newRow("paper with room for one margin, not two")
            << true << saving << QStringList{"-o", "media-default=om_kokoro_110x60mm"} << none
            << Queue << false
            << QStringLiteral(
                   "プリンタ「KokoroCard」の用紙（110 × 60 mm）が小さすぎて、実寸では印刷"
                   "できません。");
        // CUPS reports a class idle whatever its members do.
        QTest::newRow("default is a class whose only member is stopped")
            << true << ClassDevice + saving << none
            << QStringList{"cupsdisable", "-r", "紙づまり", Member} << Queue << false
            << Stopped + "紙づまり";
        QTest::newRow("CUPS ended before OK")
            << true << saving << none << none << Queue << true << NoPrinter;
    }
    void printerRefused() {
        QFETCH(bool, scheduler);
        QFETCH(QString, device);
        QFETCH(QStringList, options);
        QFETCH(QStringList, then);
        QFETCH(QString, printer);
        QFETCH(bool, endsAtQuestion);
        QFETCH(QString, message);
        if (scheduler) {
            QVERIFY(startCups());
        } else {
            qputenv("CUPS_SERVER", path("absent.sock").toLocal8Bit());
        }
        if (!device.isEmpty()) {
            QVERIFY(addQueue(device.replace("@printed", printedFolder()), options));
        }
        if (!then.isEmpty()) {
            QVERIFY(cups_->command(then.first(), then.mid(1)));
        }
        if (printer.isEmpty()) {
            qunsetenv("PRINTER");
        } else {
            qputenv("PRINTER", printer.toLocal8Bit());
        }
        Told told;
        printFromCard(told, [&] {
            if (endsAtQuestion) {
                cups_->stop();
            }
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        expectNotPrinted(told, NotPrinted + message);
    }

    // The printer takes the job and it fails there; the scheduler keeps the job's history.
    // A job that the user was told did not print never prints later: once the queue is
    // enabled again on a printer that saves what it prints, the next job is the first that
    // arrives. Each row: the queue's device and error policy, a command run on the queue while
    // the job is followed, and the message.
    void jobFails_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("errorPolicy");
        QTest::addColumn<QStringList>("whileFollowed");
        QTest::addColumn<QString>("message");
        const QString failing = QStringLiteral("kokoro-exit:/1");
        QTest::newRow("backend fails, job retried later")
            << failing << "retry-job" << QStringList()
            << QStringLiteral("プリンタ「KokoroCard」で印刷できず、保留された印刷ジョブを取り消し"
                              "ました。\n") +
                   BackendError;
        // A backend's status 2 asks for a sign-in, and CUPS holds the job until one is given.
        QTest::newRow("backend asks for a sign-in")
            << QStringLiteral("kokoro-exit:/2") << "abort-job" << QStringList()
            << QStringLiteral("プリンタ「KokoroCard」はサインイン（ユーザ名とパスワード）を求めてい"
                              "ますが、このプログラムからはサインインできません。\n"
                              "サインインを待って保留された印刷ジョブは取り消しました。\n") +
                   BackendError;
        QTest::newRow("backend fails, queue stops")
            << failing << "stop-printer" << QStringList() << Stopped + BackendError;
        QTest::newRow("backend fails, job aborted")
            << failing << "abort-job" << QStringList()
            << QStringLiteral("プリンタ「KokoroCard」が印刷を中止しました。\n") + BackendError;
        // A backend's status 5 tells the scheduler to cancel the job.
        QTest::newRow("backend cancels the job")
            << QStringLiteral("kokoro-exit:/5") << "stop-printer" << QStringList()
            << QStringLiteral("プリンタ「KokoroCard」の印刷ジョブが取り消されました。\n") +
                   BackendError;
        // CUPS puts the job back in the queue, and forgets the reason of the stop.
        QTest::newRow("queue stopped while it prints")
            << QStringLiteral("kokoro-wait:/6") << "stop-printer"
            << QStringList{"cupsdisable", "-r", "紙づまり", Queue} << Stopped.chopped(1);
        // CUPS reports the class idle, and keeps the job waiting for its member.
        QTest::newRow("class's only member stopped while it prints")
            << ClassDevice + "kokoro-wait:/6"
            << "stop-printer" << QStringList{"cupsdisable", "-r", "紙づまり", Member}
            << Stopped.chopped(1);
    }
    void jobFails() {
        QFETCH(QString, device);
        QFETCH(QString, errorPolicy);
        QFETCH(QStringList, whileFollowed);
        QFETCH(QString, message);
        QVERIFY(startCups());
        QVERIFY(addQueue(device, {"-o", "printer-error-policy=" + errorPolicy}));
        Told told;
        printFromCard(
            told, {}, whileFollowed.isEmpty() ? std::function<void()>() : [&] {
                QVERIFY(cups_->command(whileFollowed.first(), whileFollowed.mid(1)));
            });
        if (QTest::currentTestFailed()) {
            return;
        }
        expectNotPrinted(told, NotPrinted + message);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString printer = printingQueue(device);
        QVERIFY(cups_->command("lpadmin", {"-p", printer, "-v", "kokoro-save:" + printedFolder()}));
        QVERIFY(cups_->command("cupsenable", {printer}));
        QFile next(path("next"));
        QVERIFY(next.open(QIODevice::WriteOnly) && next.write("next\n") == 5);
        next.close();
        QVERIFY(cups_->command("lp", {"-d", Queue, next.fileName()}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(printedFolder()).filePath("job-2")), 30000);
        QCOMPARE(printedFiles(), QStringList{"job-2"});
    }

    // A job that the user is told did not print, but that the server refuses to cancel (it
    // asks for a sign-in of another user), may still print: the box says so.
    void uncancelledJobIsTold() {
        QVERIFY(startCups({}, QStringLiteral("<Policy keep-jobs>\n"
                                             "  <Limit Cancel-Job>\n"
                                             "    AuthType Default\n"
                                             "    Require user kokoro-nobody\n"
                                             "  </Limit>\n"
                                             "  <Limit All>\n"
                                             "    Order deny,allow\n"
                                             "  </Limit>\n"
                                             "</Policy>\n")));
        QVERIFY(addQueue("kokoro-wait:/6", {"-o", "printer-op-policy=keep-jobs"}));
        Told told;
        printFromCard(told, {}, [&] {
            QVERIFY(cups_->command("cupsdisable", {"-r", "紙づまり", Queue}));
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(told.report, NotPrinted + Stopped +
                                  QStringLiteral("印刷ジョブを取り消せたかどうか確かめられず、"
                                                 "あとで印刷されることがあります。"));
        QVERIFY(!told.printed);
        QVERIFY(cups_->command("lpstat", {"-o"}));
        QVERIFY2(cups_->error().contains(Queue + "-1"), qPrintable(cups_->error()));
    }

    // A scheduler that keeps no job history forgets the job as soon as it has ended: its
    // events tell how, where the scheduler keeps them; else no one can tell whether the card
    // printed. Each row: the queue's device and lpadmin options, lines for cupsd.conf, whether
    // the job is cancelled while it prints, and the box (none where the card printed).
    void withoutHistory_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("message");
        const QString vanished =
            Unconfirmed + QStringLiteral("プリンタ「KokoroCard」の印刷ジョブがどうなったか確か"
                                         "められませんでした。\n"
                                         "印刷ジョブは、印刷されたかどうかを残さずにサーバ"
                                         "（CUPS）の記録から消えました。");
        const QString saving = QStringLiteral("kokoro-save:@printed");
        const QStringList aborting{"-o", "printer-error-policy=abort-job"};
        QTest::newRow("printed") << saving << QStringList() << QString() << false << QString();
        // A class's jobs raise their events on the member that prints them.
        QTest::newRow("default is a class")
            << ClassDevice + saving << QStringList() << QString() << false << QString();
        QTest::newRow("job aborted")
            << "kokoro-exit:/1" << aborting << QString() << false
            << NotPrinted + QStringLiteral("プリンタ「KokoroCard」が印刷を中止しました。\n") +
                   BackendError;
        QTest::newRow("job cancelled")
            << "kokoro-wait:/60" << QStringList() << QString() << true
            << NotPrinted +
                   QStringLiteral("プリンタ「KokoroCard」の印刷ジョブが取り消されました。");
        QTest::newRow("subscriptions refused, job aborted")
            << "kokoro-exit:/1" << aborting + QStringList{"-o", "printer-op-policy=no-events"}
            << QStringLiteral("<Policy no-events>\n"
                              "  <Limit Create-Printer-Subscriptions>\n"
                              "    Require user kokoro-nobody\n"
                              "    Order deny,allow\n"
                              "  </Limit>\n"
                              "  <Limit All>\n"
                              "    Order deny,allow\n"
                              "  </Limit>\n"
                              "</Policy>\n")
            << false << vanished;
        QTest::newRow("events not kept, job cancelled")
            << "kokoro-wait:/60" << QStringList() << QStringLiteral("MaxEvents 0\n") << true
            << vanished;
    }
    void withoutHistory() {
        QFETCH(QString, device);
        QFETCH(QStringList, options);
        QFETCH(QString, configuration);
        QFETCH(bool, cancelled);
        QFETCH(QString, message);
        QVERIFY(startCups({}, QStringLiteral("PreserveJobHistory No\n") + configuration));
        QVERIFY(addQueue(device.replace("@printed", printedFolder()), options));
        Told told;
        const auto cancel = [this] { QVERIFY(cups_->command("cancel", {"-a", Queue})); };
        printFromCard(told, {}, cancelled ? std::function<void()>(cancel) : nullptr);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (message.isEmpty()) {
            expectPrintedPage(told, A4Points);
        } else {
            QCOMPARE(told.report, message);
            QVERIFY(!told.printed);
        }
        // The subscription that told the end is gone with the print.
        QTRY_COMPARE(subscriptionCount(), 0);
    }

    // A server that does not answer, or not in time, or wants a sign-in: the user is told so
    // within the time limit, and the windows keep answering.
    void serverFaults_data() {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("message");
        QTest::newRow("server never answers") << Server::SilentServer << NotPrinted + NotAnswering;
        QTest::newRow("server's name lookup stalls")
            << Server::StalledNameLookup
            << NotPrinted + QStringLiteral("プリンタのサーバ（CUPS）「kokoro-stalls."
                                           "test」に3秒待ってもつながりませんでした。");
        QTest::newRow("server answers a byte a second")
            << Server::TrickleServer << NotPrinted + NotAnswering;
        QTest::newRow("server stops answering while it prints")
            << Server::FreezesWhilePrinting
            << Unconfirmed +
                   QStringLiteral("プリンタ「KokoroCard」の印刷ジョブがどうなったか確かめられませ"
                                  "んでした。\n") +
                   NotAnswering;
        // The scheduler has the whole document, and prints it, but its answer comes late; the
        // program's cancel then comes too late too.
        QTest::newRow("document's answer late, card printed")
            << Server::LateDocumentAnswer << QString();
        QTest::newRow("document's answer late, job cancelled")
            << Server::LateDocumentAnswerWhilePrinting
            << NotPrinted +
                   QStringLiteral("プリンタ「KokoroCard」が印刷ジョブを受け取り終えたか確かめられな"
                                  "かったため、印刷ジョブを取り消しました。\n") +
                   NotAnswering;
        QTest::newRow("printer asks for a password")
            << Server::SignInAsked
            << NotPrinted +
                   QStringLiteral("プリンタ「KokoroCard」はサインイン（ユーザ名とパスワード）を求"
                                  "めていますが、このプログラムからはサインインできません。");
    }
    void serverFaults() {
        QFETCH(Server, server);
        QFETCH(QString, message);
        std::function<void()> whileFollowed;
        switch (server) {
        case Server::SilentServer:
            silent_ = std::make_unique<SilentServer>(path("silent.sock"));
            QVERIFY(silent_->isListening());
            qputenv("CUPS_SERVER", path("silent.sock").toLocal8Bit());
            break;
        case Server::StalledNameLookup:
            // The server's name goes to a name server that never answers, for 30 seconds.
            if (!ownMounts()) {
                QSKIP("a stalled name lookup needs root and mounts of the test's own "
                      "(tests/ui/own-mounts.sh)");
            }
            nameServer_ = std::make_unique<SilentNameServer>();
            QVERIFY(nameServer_->isListening());
            QVERIFY(mountOver("/etc/resolv.conf", "nameserver " + nameServer_->address() +
                                                      "\noptions timeout:30 attempts:1\n"));
            QVERIFY(mountOver("/etc/nsswitch.conf", "hosts: dns\n"));
            qputenv("CUPS_SERVER", "kokoro-stalls.test:631");
            break;
        case Server::TrickleServer:
            trickle_ = std::make_unique<TrickleServer>();
            QVERIFY(trickle_->port() > 0);
            qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(trickle_->port()));
            break;
        case Server::FreezesWhilePrinting:
            QVERIFY(startCups());
            QVERIFY(addQueue("kokoro-wait:/60"));
            whileFollowed = [this] { QVERIFY(cups_->freeze()); };
            break;
        case Server::SignInAsked: {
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
        case Server::LateDocumentAnswer:
        case Server::LateDocumentAnswerWhilePrinting: {
            QVERIFY(startCups());
            const bool prints = server == Server::LateDocumentAnswer;
            QVERIFY(addQueue(prints ? "kokoro-save:" + printedFolder()
                                    : QStringLiteral("kokoro-wait:/60")));
            relay_ = std::make_unique<HoldingRelay>(path("relay.sock"), cups_->socket(),
                                                    IppOperation::SendDocument, 0, 6000);
            QVERIFY(relay_->isListening());
            if (prints) {
                // However slow the machine, the cancel reaches the scheduler once it has printed.
                relay_->delayUntil(IppOperation::CancelJob, [this] {
                    return QFile::exists(QDir(printedFolder()).filePath("job-1"));
                });
            }
            qputenv("CUPS_SERVER", path("relay.sock").toLocal8Bit());
            break;
        }
        }
        // A terminal of the program's own, as when it is started from one: libcups must not ask
        // for a password on it.
        int terminal = -1;
        if (server == Server::SignInAsked) {
            terminal = takeTerminal();
            if (terminal < 0) {
                QSKIP("the test cannot have a terminal of its own (it leads a process group)");
            }
        }
        Told told;
        printFromCard(told, {}, whileFollowed);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (terminal >= 0) {
            char said[256];
            const ssize_t read = ::read(terminal, said, sizeof said);
            QVERIFY2(read <= 0, QByteArray(said, static_cast<int>(qMax<ssize_t>(read, 0))));
        }
        if (relay_) {
            QVERIFY(relay_->held());
        }
        if (message.isEmpty()) {
            expectPrintedPage(told, A4Points);
        } else if (server == Server::LateDocumentAnswerWhilePrinting) {
            expectNotPrinted(told, message);
        } else {
            QCOMPARE(told.report, message);
            QVERIFY(!told.printed);
            QVERIFY(printedFiles().isEmpty());
        }
    }

    // A call that the server answers only long after the time limit abandons its connection:
    // the print's subscriptions still end with the print, on a connection that can be used.
    // Each row: the queue's device and error policy, the operation whose answer is held, and
    // the box.
    void subscriptionsEndAfterUnansweredCall_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("errorPolicy");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel of a held job unanswered")
            << "kokoro-exit:/1"
            << "retry-job" << IppOperation::CancelJob
            << NotPrinted +
                   QStringLiteral(
                       "プリンタ「KokoroCard」で印刷できず、印刷ジョブは保留されました。\n") +
                   BackendError + "\n" + MayStillPrint;
        QTest::newRow("job query unanswered") << "kokoro-wait:/8"
                                              << "stop-printer" << IppOperation::GetJobAttributes
                                              << Unconfirmed + JobStateUnknown + NotAnswering;
    }
    void subscriptionsEndAfterUnansweredCall() {
        QFETCH(QString, device);
        QFETCH(QString, errorPolicy);
        QFETCH(int, held);
        QFETCH(QString, message);
        QVERIFY(startCups());
        QVERIFY(addQueue(device, {"-o", "printer-error-policy=" + errorPolicy}));
        relay_ =
            std::make_unique<HoldingRelay>(path("relay.sock"), cups_->socket(), held, 0, 30000);
        QVERIFY(relay_->isListening());
        qputenv("CUPS_SERVER", path("relay.sock").toLocal8Bit());
        Told told;
        printFromCard(told);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(told.report, message);
        QVERIFY(!told.printed);
        QVERIFY(relay_->held());
        QTRY_COMPARE_WITH_TIMEOUT(subscriptionCount(), 0, 10000);
    }

    // A full disk where the document goes, or where the program would make a temporary file:
    // the card prints, or the user is told that it could not be sent, and no job that lacks
    // part of its document is left waiting.
    void fullDisk_data() {
        QTest::addColumn<bool>("spool");
        QTest::addColumn<QString>("message");
        QTest::newRow("scheduler's spool full")
            << true
            << NotPrinted +
                   QStringLiteral(
                       "印刷ジョブをプリンタに送れませんでした。\nRequest Entity Too Large");
        QTest::newRow("TMPDIR full") << false << QString();
    }
    void fullDisk() {
        QFETCH(bool, spool);
        QFETCH(QString, message);
        const QString full = path(spool ? "spool" : "temp");
        if (!mountTinyDisk(full)) {
            QSKIP("a full disk is a 16 KiB tmpfs, which only root can mount");
        }
        if (spool) {
            QVERIFY(startCups(full));
        } else {
            QFile filler(full + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            qputenv("TMPDIR", full.toLocal8Bit());
            QVERIFY(startCups());
        }
        QVERIFY(addSavingQueue());
        Told told;
        printFromCard(told);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (message.isEmpty()) {
            expectPrintedPage(told, A4Points);
        } else {
            expectNotPrinted(told, message);
        }
    }

    // The page arrives whole, on the paper that the printer was chosen with, turned where the
    // card fits only that way. Each row: the queue's lpadmin options, the instance of lpoptions
    // printed to (LPDEST) with its line of lpoptions, and the page in points.
    void printedPage_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QByteArray>("lpoptions");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("printed") << QStringList() << QString() << QByteArray() << A4Points;
        QTest::newRow("instance of lpoptions, on its own paper")
            << QStringList() << "KokoroCard/card"
            << QByteArray("Dest KokoroCard/card media=iso_a5_148x210mm\n")
            << QSizeF(419.53, 595.28);
        // 100 by 148 mm: the card and its margins, 117 mm wide, fit only across it.
        QTest::newRow("hagaki: the page turned")
            << QStringList{"-o", "media-default=jpn_hagaki_100x148mm"} << QString() << QByteArray()
            << QSizeF(419.53, 283.46);
    }
    void printedPage() {
        QFETCH(QStringList, options);
        QFETCH(QString, instance);
        QFETCH(QByteArray, lpoptions);
        QFETCH(QSizeF, page);
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-save:" + printedFolder(), options));
        if (!instance.isEmpty()) {
            // As `lp` prints to it: the queue's instance, with a paper of its own.
            QVERIFY(QDir().mkpath(path("home/.cups")));
            QFile file(path("home/.cups/lpoptions"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(lpoptions) > 0);
            qputenv("LPDEST", instance.toLocal8Bit());
        }
        Told told;
        printFromCard(told);
        if (QTest::currentTestFailed()) {
            return;
        }
        expectPrintedPage(told, page);
    }

    // Cancel, Esc or closing the question prints nothing, sends nothing and leaves 印刷 shown.
    void questionDeclined_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("question cancelled") << false;
        QTest::newRow("question closed") << true;
    }
    void questionDeclined() {
        QFETCH(bool, closed);
        QVERIFY(startCups());
        QVERIFY(addSavingQueue());
        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSignalSpy ended(&card, &kokoro::ui::IdCardWindow::printEnded);
        whenModalOpens([&](QWidget* question) {
            if (closed) {
                question->close();
            } else {
                QTest::keyClick(question, Qt::Key_Escape);
            }
        });
        card.printCard();
        QVERIFY(child<QPushButton>(&card, "印刷")->isVisible());
        QVERIFY(cups_->command("lpstat", {"-W", "all", "-o"}));
        QVERIFY2(!cups_->error().contains(Queue + "-"), qPrintable(cups_->error()));
        QCOMPARE(ended.count(), 0);
        QVERIFY(printedFiles().isEmpty());
    }

    // The print goes on after the card has gone, and its failure has a box of its own. CUPS
    // forgets the reason of a queue stopped while it prints.
    void cardClosedWhilePrinting() {
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-wait:/6"));
        QPointer<kokoro::ui::IdCardWindow> card = new kokoro::ui::IdCardWindow;
        const auto deleteCard = qScopeGuard([&card] { delete card.data(); });
        card->setAttribute(Qt::WA_DeleteOnClose, true);
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QString report;
        QPointer<QTimer> reportWatch;
        const auto forgetWatch = qScopeGuard([&] { delete reportWatch.data(); });
        whenModalOpens([&](QWidget* question) {
            QTest::keyClick(question, Qt::Key_Return);
            reportWatch = whenModalOpens([&](QWidget* box) {
                report = qobject_cast<QMessageBox*>(box)->text();
                box->close();
            });
        });
        card->printCard();
        QVERIFY(child<QPushButton>(card, "印刷")->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(card, "印刷")->isVisible(), 30000);
        card->close();
        QTRY_VERIFY(!card);
        QVERIFY(cups_->command("cupsdisable", {"-r", "紙づまり", Queue}));
        QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), 30000);
        QCOMPARE(report, NotPrinted + Stopped.chopped(1));
        QVERIFY(printedFiles().isEmpty());
    }

    // A printer query that the server answers only long after the time limit, while the job
    // is followed: the connection it was asked on is never used again, neither for a request
    // nor to close it while the call is still in it, and the job is followed on a new one to
    // its end.
    void lateAnswerLeavesItsConnection() {
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-wait:/8"));
        HoldingRelay relay(path("relay.sock"), cups_->socket(), IppOperation::GetPrinterAttributes,
                           IppOperation::GetJobAttributes, 30000);
        QVERIFY(relay.isListening());
        qputenv("CUPS_SERVER", path("relay.sock").toLocal8Bit());
        QWidget window;
        window.resize(100, 50);
        auto* print = new kokoro::ui::WindowPrint(&window, kokoro::ui::defaultPrinterJob);
        QSignalSpy finished(print, &kokoro::ui::WindowPrint::finished);
        print->start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY(relay.held());
        QVERIFY(!relay.usedWhileHeld());
        const auto outcome = finished.first().first().value<kokoro::ui::Outcome>();
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    }

    // A server slow to accept, its queue of connections full, so that the connection takes
    // about a second, as one across a network may: the card prints.
    void slowToAccept() {
        QVERIFY(startCups());
        QVERIFY(addSavingQueue());
        SlowAcceptRelay relay(cups_->socket());
        QVERIFY(relay.port() > 0);
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(relay.port()));
        Told told;
        printFromCard(told, [&] { QVERIFY(relay.fillQueue()); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(relay.keptWaiting());
        expectPrintedPage(told, A4Points);
    }

    // Ended by SIGTERM, SIGHUP or SIGINT while a print is followed, the program closes down in
    // order, with the status a shell gives the signal, and the print's subscription has ended
    // on the server by the time it has gone, though the server takes a second to end it.
    void endedBySignalWhileFollowed_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
    }
    void endedBySignalWhileFollowed() {
        QFETCH(int, number);
        QFETCH(int, status);
        QVERIFY(startCups());
        QVERIFY(addQueue("kokoro-wait:/60"));
        QElapsedTimer signalled;
        HoldingRelay relay(path("relay.sock"), cups_->socket(), 0, 0, 0);
        QVERIFY(relay.isListening());
        relay.delayUntil(IppOperation::CancelSubscription, [&signalled] {
            return signalled.isValid() && signalled.elapsed() > 1000;
        });
        qputenv("CUPS_SERVER", path("relay.sock").toLocal8Bit());
        QProcess program;
        program.start(QStringLiteral(KOKORO_PRINT_UNTIL_ENDED), {});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("handed over"),
                                 30000);
        QCOMPARE(subscriptionCount(), 1);
        signalled.start();
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), number), 0);
        // The relay passes the program's requests on meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning,
                                  (kokoro::platform::CupsJob::EndWaitSeconds + 5) * 1000);
        said += program.readAllStandardOutput();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QCOMPARE(said, QByteArray("handed over\nabout to quit\n"));
        QCOMPARE(subscriptionCount(), 0);
    }

    // A CUPS job is submitted once only, once its printer is known: another submit would
    // share the job's worker with the calls of the first print, and ends as CannotStart at
    // once, without a word to the server, while the first print goes on.
    void jobSubmittedOnceOnly() {
        using kokoro::platform::CupsJob;
        using kokoro::platform::PrintFailure;
        using kokoro::platform::PrintOutcome;
        QVERIFY(startCups());
        QVERIFY(addSavingQueue());
        CupsJob job;
        QSignalSpy ready(&job, &CupsJob::printerReady);
        QSignalSpy ended(&job, &CupsJob::ended);
        const QByteArray pdf("%PDF-1.4\n%%EOF\n");
        job.submit(pdf, QStringLiteral("before its printer is known"));
        QTRY_COMPARE(ended.count(), 1);
        job.checkDefaultPrinter();
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 30000);
        job.submit(pdf, QStringLiteral("first"));
        job.submit(pdf, QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 3, 30000);
        QCOMPARE(ended.at(0).first().value<PrintOutcome>().failure, PrintFailure::CannotStart);
        QCOMPARE(ended.at(1).first().value<PrintOutcome>().failure, PrintFailure::CannotStart);
        QCOMPARE(ended.at(2).first().value<PrintOutcome>().failure, PrintFailure::None);
        QCOMPARE(printedFiles(), QStringList{"job-1"});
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
