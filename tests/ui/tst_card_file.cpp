// Tests of saving the ID card: its menu, the offered file, PNG and PDF files, and failed saves.
#include "as_nobody.h"
#include "card_file.h"
#include "card_picture_checks.h"
#include "id_card_window.h"
#include "program.h"
#include "save_messages.h"
#include "whole_file_write.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A socket's node, made by a server that listens there.
#include "silent_server.h"
#endif

using kokoro::engine::Diagnosis;
using kokoro::engine::Gender;
using kokoro::platform::WriteFailure;
using kokoro::platform::WriteStep;
using kokoro::platform::WriteWatch;
using kokoro::ui::CardFileFormat;
using kokoro::ui::CardFileTarget;
using kokoro::ui::IdCardWindow;
using kokoro::ui::Program;

Q_DECLARE_METATYPE(CardFileFormat)
Q_DECLARE_METATYPE(WriteFailure::Kind)
Q_DECLARE_METATYPE(WriteStep)

namespace {

const Diagnosis Sample{u"奈々篠 権兵衛", u"デューク奈々篠", u"ガンバ奈々篠アタック",
                       u"ダッシュ奈々篠イカール 50", u"奈々篠の上にも三年"};
constexpr QRgb ManPortrait = qRgb(0, 0, 200);
const QByteArray OldContent = "the file that was there before";
// How long a write that nothing holds may take on a loaded machine, at most.
constexpr int MaxWait = 60000;

// 97.1 by 32.3 mm: the card's 367 by 122 pixels at 96 to the inch.
constexpr double CardWidthPoints = 97.1 / 25.4 * 72;
constexpr double CardHeightPoints = 32.3 / 25.4 * 72;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the action once a popup menu is open; it gets the menu.
void whenMenuOpens(std::function<void(QMenu*)> action) {
    // A timer owned by the application, so that one whose menu never opens is freed with it.
    // It looks at once, then every 10 ms.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            poll->stop();
            poll->deleteLater();
            action(menu);
        } else {
            poll->setInterval(10);
        }
    });
    poll->start(0);
}

// Answers every question box that opens while it lives and keeps what each asked, so that a
// question asked twice shows as two. Agreeing takes Yes where the box has one (the file
// dialog's own question, whose default is No), else Return; declining is Escape.
class Questions {
public:
    explicit Questions(bool agree) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, agree] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool()) {
                return;
            }
            box->setProperty("answered", true);
            texts << box->text();
            formats << box->textFormat();
            if (!agree) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        poll_.start(10);
    }

    QStringList texts;
    QList<Qt::TextFormat> formats;

private:
    QTimer poll_;
};

// Holds a save's write before one of its steps, as a file system that takes long over it
// would, until released; the write goes on by itself should the test never release it.
class StepGate {
public:
    explicit StepGate(WriteStep step) : state_(std::make_shared<State>()) { state_->step = step; }
    ~StepGate() { release(); }
    StepGate(const StepGate&) = delete;
    StepGate& operator=(const StepGate&) = delete;

    WriteWatch::BeforeStep hook() const {
        return [state = state_](WriteStep step) {
            std::unique_lock lock(state->mutex);
            if (step != state->step || state->held) {
                return;
            }
            state->held = true;
            state->changed.notify_all();
            state->changed.wait_for(lock, std::chrono::milliseconds(MaxWait),
                                    [&] { return state->released; });
        };
    }
    // Whether the write has come to the step; it waits there until released.
    bool waitUntilHeld() const {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::milliseconds(MaxWait),
                                        [&] { return state_->held; });
    }
    void release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        WriteStep step = WriteStep::Write;
        bool held = false;
        bool released = false;
    };
    std::shared_ptr<State> state_;
};

#ifndef Q_OS_WIN
// Limits the size of any file this process writes, as ulimit -f does; a write past it fails
// with EFBIG instead of a signal. Undone when it goes out of scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A chain of folders inside a folder whose path, the folder's own included, is longer than the
// system takes: each is made from the one before it, by a path that the system does take.
// Removed when it goes out of scope, by rm, which goes as deep as it needs.
class DeepFolder {
public:
    DeepFolder(const QString& inside, qsizetype bytes) {
        const QString name(200, u'd');
        top_ = inside + u'/' + name;
        path_ = inside;
        int folder = ::open(QFile::encodeName(inside).constData(), O_DIRECTORY | O_RDONLY);
        while (folder >= 0 && QFile::encodeName(path_).size() < bytes) {
            const QByteArray next = QFile::encodeName(name.left(
                qMin<qsizetype>(name.size(), bytes - QFile::encodeName(path_).size() - 1)));
            if (::mkdirat(folder, next.constData(), 0700) != 0) {
                break;
            }
            const int inner = ::openat(folder, next.constData(), O_DIRECTORY | O_RDONLY);
            ::close(folder);
            folder = inner;
            path_ += u'/' + QFile::decodeName(next);
        }
        made_ = folder >= 0 && QFile::encodeName(path_).size() == bytes;
        if (folder >= 0) {
            ::close(folder);
        }
    }
    ~DeepFolder() { QProcess::execute(QStringLiteral("rm"), {"-rf", "--", top_}); }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool isMade() const { return made_; }
    QString path() const { return path_; }

private:
    QString top_;
    QString path_;
    bool made_ = false;
};

// A disk that is full: a tmpfs of 16 KiB mounted on a folder, which fill() fills to the last
// byte. Only root can mount one. Unmounted when it goes out of scope.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : folder_(folder) {
        mounted_ = ::geteuid() == 0 && QDir().mkpath(folder) &&
                   QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", "size=16k", "tmpfs", folder}) == 0;
    }
    ~FullDisk() {
        if (mounted_) {
            QProcess::execute(QStringLiteral("umount"), {folder_});
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return mounted_; }
    // Writes a file of that name until the disk takes no more; false when it never filled.
    bool fill(const QString& name) const {
        QFile filler(folder_ + u'/' + name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(4096, 'x');
        for (int written = 0; written < 64; ++written) {
            if (filler.write(block) != block.size()) {
                // A short write leaves a few bytes that a last write takes, or finds gone.
                filler.write(block);
                return true;
            }
        }
        return false;
    }

private:
    QString folder_;
    bool mounted_ = false;
};
#endif

} // namespace

class CardFileTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<IdCardWindow> card_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::optional<CardFileTarget> answer_;
    QStringList offered_;

    QLabel* label(const char* name) const { return child<QLabel>(card_.get(), name); }
    QPushButton* printButton() const { return child<QPushButton>(card_.get(), "印刷"); }
    QString inFolder(const QString& name) const { return folder_->filePath(name); }

    // Draws the saved PDF's page at the screen's 96 dpi into page, as pdftoppm (poppler-utils)
    // reads it; skips the test where that is not installed. The page stays null when it was
    // not drawn, whether skipped or failed.
    void drawPage(const QString& path, QImage& page) const {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) {
            QSKIP("pdftoppm (poppler-utils) is needed to read the saved page");
        }
        QCOMPARE(QProcess::execute(pdftoppm,
                                   {"-r", "96", "-png", "-singlefile", path, inFolder("page")}),
                 0);
        const QImage drawn(inFolder("page.png"));
        QVERIFY(!drawn.isNull());
        page = drawn;
    }

    // Saves through the card as the user does, answering its dialog with the target (none:
    // cancelled), and waits for the write; returns the text of the box that reports a failure,
    // empty when none opened.
    QString saveAs(const std::optional<CardFileTarget>& target) {
        answer_ = target;
        QString report;
        bool reported = false;
        QSignalSpy ended(card_.get(), &IdCardWindow::saveEnded);
        const QPointer<QTimer> watch = whenModalOpens([&](QWidget* box) {
            reported = true;
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                report = message->text();
                QCOMPARE(message->textFormat(), Qt::PlainText);
                QCOMPARE(message->icon(), QMessageBox::Warning);
                QCOMPARE(message->windowTitle(), QStringLiteral("IDカード発行"));
            }
            box->close();
        });
        card_->saveCard();
        if (target && ended.isEmpty() && !ended.wait(MaxWait)) {
            return QStringLiteral("the save never ended");
        }
        // A box opened later is not ours: the watch ends, since what it would write is gone.
        if (!reported) {
            QTest::qWait(30);
            delete watch.data();
        }
        return report;
    }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        QVERIFY(writePortraits({ManPortrait, ManPortrait, ManPortrait}));
    }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        card_ = std::make_unique<IdCardWindow>();
        card_->setAttribute(Qt::WA_DeleteOnClose, false);
        card_->fill(Sample, Gender::Male);
        answer_.reset();
        offered_.clear();
        card_->setSaveDialog([this](QWidget*, const QString& offered) {
            offered_ << offered;
            return answer_;
        });
        card_->show();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
    }
    void cleanup() {
        card_.reset();
        folder_.reset();
    }

    void contextMenu_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("choose");
        for (const char* way :
             {"right click on a line", "right click on 印刷", "menu key", "Shift+F10"}) {
            QTest::addRow("%s, Escape", way) << way << false;
            QTest::addRow("%s, chosen", way) << way << true;
        }
    }
    // Right click and the menu key open a menu of one item; Escape closes it and saves
    // nothing, the item asks for a file and saves there.
    void contextMenu() {
        QFETCH(QString, way);
        QFETCH(bool, choose);
        answer_ = CardFileTarget{inFolder("card.png"), CardFileFormat::Png};
        QSignalSpy ended(card_.get(), &IdCardWindow::saveEnded);
        QStringList items;
        whenMenuOpens([&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                items << action->text();
            }
            if (choose) {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        if (way.startsWith("right click")) {
            QWidget* target =
                way.endsWith("印刷") ? static_cast<QWidget*>(printButton()) : label("名前");
            const QPoint at = target->geometry().center();
            QTest::mouseClick(card_->windowHandle(), Qt::RightButton, {}, at);
        } else {
            QCOMPARE(QApplication::focusWidget(), printButton());
            if (way == "menu key") {
                QTest::keyClick(printButton(), Qt::Key_Menu);
            } else {
                QTest::keyClick(printButton(), Qt::Key_F10, Qt::ShiftModifier);
            }
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (choose) {
            QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, MaxWait);
        }
        QCOMPARE(items, QStringList{QStringLiteral("画像として保存…")});
        QCOMPARE(offered_.size(), choose ? 1 : 0);
        QCOMPARE(QFile::exists(inFolder("card.png")), choose);
        QVERIFY(printButton()->isVisible());
        QVERIFY(card_->isVisible());
    }

    void offeredFile_data() {
        QTest::addColumn<QString>("codeName");
        QTest::addColumn<QString>("file");
        QTest::newRow("code name") << "ダッシュ奈々篠イカール 50"
                                   << "IDカード_ダッシュ奈々篠イカール 50.png";
        QTest::newRow("separators and controls") << "a/b\\c\td\ne\x01"
                                                 << "IDカード_a_b_c_d_e_.png";
        QTest::newRow("Windows' reserved characters") << "x:*?\"<>|y"
                                                      << "IDカード_x_______y.png";
        QTest::newRow("empty") << ""
                               << "IDカード.png";
        QTest::newRow("long name is cut")
            << QString(100, u'長') << "IDカード_" + QString(64, u'長') + ".png";
        QTest::newRow("cut keeps whole characters") << QString(63, u'長') + "😀😀"
                                                    << "IDカード_" + QString(63, u'長') + ".png";
    }
    // The dialog first offers a file named after the code name, safe for a file system.
    void offeredFile() {
        QFETCH(QString, codeName);
        QFETCH(QString, file);
        Diagnosis shown = Sample;
        shown.codeName = codeName.toStdU16String();
        card_->fill(shown, Gender::Male);
        QCOMPARE(saveAs(std::nullopt), QString());
        QCOMPARE(offered_.size(), 1);
        QCOMPARE(QFileInfo(offered_[0]).fileName(), file);
        QCOMPARE(entriesOf(folder_->path()), QStringList());
    }

    void offeredFolder_data() {
        QTest::addColumn<QString>("home");
        QTest::newRow("Pictures folder") << "with Pictures";
        QTest::newRow("no Pictures folder: home") << "without Pictures";
        QTest::newRow("HOME unset: the home that the user database keeps") << "unset";
        QTest::newRow("HOME empty: the home that the user database keeps") << "empty";
    }
    // The file is offered in the user's Pictures folder, or the home folder without one, which
    // the system's user database tells where HOME does not.
    void offeredFolder() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the Pictures folder from the shell's known folders, not from HOME");
#else
        QFETCH(QString, home);
        const QByteArray savedHome = qgetenv("HOME");
        const bool hadHome = qEnvironmentVariableIsSet("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(folder_->path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(inFolder(".config")));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QString folder = folder_->path();
        if (home == "with Pictures") {
            QVERIFY(QDir().mkpath(pictures));
            folder = pictures;
        } else if (home == "unset" || home == "empty") {
            // The Pictures folder of the test's home is there, but that home is not the user's.
            QVERIFY(QDir().mkpath(pictures));
            const passwd* user = ::getpwuid(::getuid());
            QVERIFY(user && user->pw_dir);
            folder = QFile::decodeName(user->pw_dir);
            if (home == "unset") {
                qunsetenv("HOME");
            } else {
                qputenv("HOME", QByteArray());
            }
        }
        const QString offered = kokoro::ui::suggestedCardFile(QStringLiteral("コード"));
        if (hadHome) {
            qputenv("HOME", savedHome);
        } else {
            qunsetenv("HOME");
        }
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(QFileInfo(pictures).absolutePath(), QFileInfo(folder_->path()).absoluteFilePath());
        QCOMPARE(QFileInfo(offered).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("IDカード_コード.png"));
#endif
    }

    void chosenFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<CardFileFormat>("format");
        const QString png = QString::fromUtf8(kokoro::ui::PngFilter);
        const QString pdf = QString::fromUtf8(kokoro::ui::PdfFilter);
        QTest::newRow("png") << "/d/card.png" << png << "/d/card.png" << CardFileFormat::Png;
        QTest::newRow("pdf") << "/d/card.pdf" << pdf << "/d/card.pdf" << CardFileFormat::Pdf;
        QTest::newRow("suffix wins over filter")
            << "/d/card.PDF" << png << "/d/card.PDF" << CardFileFormat::Pdf;
        QTest::newRow("no suffix, PNG filter")
            << "/d/card" << png << "/d/card.png" << CardFileFormat::Png;
        QTest::newRow("no suffix, PDF filter")
            << "/d/card" << pdf << "/d/card.pdf" << CardFileFormat::Pdf;
        QTest::newRow("trailing dot") << "/d/card." << pdf << "/d/card.pdf" << CardFileFormat::Pdf;
        QTest::newRow("other suffix")
            << "/d/card.jpg" << png << "/d/card.jpg.png" << CardFileFormat::Png;
        QTest::newRow("dotted folder")
            << "/d.pdf/card" << png << "/d.pdf/card.png" << CardFileFormat::Png;
    }
    // The format follows the file's suffix; a file without one gets the filter's.
    void chosenFile() {
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        const CardFileTarget target = kokoro::ui::cardFileTarget(chosen, filter);
        QTEST(target.path, "path");
        QTEST(target.format, "format");
    }

    void fileDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("file");
        QTest::addColumn<CardFileFormat>("format");
        QTest::newRow("offered file") << "" << 0 << "IDカード_コード.png" << CardFileFormat::Png;
        QTest::newRow("PDF picked: the offered name follows")
            << "" << 1 << "IDカード_コード.pdf" << CardFileFormat::Pdf;
        QTest::newRow("typed without a suffix") << "card" << 0 << "card.png" << CardFileFormat::Png;
        QTest::newRow("typed without a suffix, PDF picked")
            << "card" << 1 << "card.pdf" << CardFileFormat::Pdf;
        QTest::newRow("Escape") << "" << -1 << "" << CardFileFormat::Png;
    }
    // The program's own dialog: a save dialog in the offered folder with the two filters; the
    // filter picked decides the suffix that a name without one gets. Escape saves nothing.
    void fileDialog() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, file);
        const QString offered = inFolder(QStringLiteral("IDカード_コード.png"));
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->nameFilters(),
                     (QStringList{QString::fromUtf8(kokoro::ui::PngFilter),
                                  QString::fromUtf8(kokoro::ui::PdfFilter)}));
            QCOMPARE(QFileInfo(dialog->directory().absolutePath()), QFileInfo(folder_->path()));
            QCOMPARE(dialog->selectedFiles(), QStringList{offered});
            if (filter < 0) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(types && name);
            // As the user picks a filter: the keys on the closed list.
            QTest::keyClick(types, Qt::Key_Home);
            for (int down = 0; down < filter; ++down) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            QCOMPARE(types->currentIndex(), filter);
            if (!typed.isEmpty()) {
                name->setText(typed);
            }
            QTest::keyClick(name, Qt::Key_Return);
        });
        const std::optional<CardFileTarget> target =
            kokoro::ui::askCardFileTarget(card_.get(), offered);
        QCOMPARE(target.has_value(), filter >= 0);
        if (target) {
            QCOMPARE(target->path, inFolder(file));
            QTEST(target->format, "format");
        }
        QCOMPARE(entriesOf(folder_->path()), QStringList());
    }

    void replacingAnotherFile_data() {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("dialogAsks");
        QTest::newRow("suffix added, replaced when the user agrees")
            << true << "card 69.88779"
            << "card 69.88779.png" << false;
        QTest::newRow("suffix added, kept when the user declines") << false << "card 69.88779"
                                                                   << "card 69.88779.png" << false;
#ifndef Q_OS_WIN
        // Windows takes no "<" or ">" in a file name.
        QTest::newRow("a name like markup, shown as it is") << false << "<i>x.v1"
                                                            << "<i>x.v1.png" << false;
#endif
        QTest::newRow("typed whole, replaced when the user agrees") << true << "card.png"
                                                                    << "card.png" << true;
        QTest::newRow("typed whole, kept when the user declines") << false << "card.png"
                                                                  << "card.png" << true;
    }
    // Before an existing file is replaced the user is asked, once: by the dialog for the name
    // it returns, by the program for a name whose last dot was part of the code name and which
    // got the format's suffix only after the dialog closed.
    void replacingAnotherFile() {
        QFETCH(bool, replace);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, dialogAsks);
        const QString existingPath = inFolder(existing);
        QFile old(existingPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(OldContent);
        old.close();
        Questions questions(replace);
        const QPointer<QTimer> watch = whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
            // A declined question leaves the dialog open, to choose another name: the user
            // gives up.
            if (dialog->isVisible()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        const std::optional<CardFileTarget> target =
            kokoro::ui::askCardFileTarget(card_.get(), inFolder("IDカード_コード.png"));
        delete watch.data();
        QCOMPARE(questions.texts.size(), 1);
        QVERIFY2(questions.texts[0].contains(existing), qPrintable(questions.texts[0]));
        if (!dialogAsks) {
            QCOMPARE(questions.formats[0], Qt::PlainText);
        }
        QCOMPARE(target.has_value(), replace);
        if (target) {
            QCOMPARE(target->path, existingPath);
            QCOMPARE(target->format, CardFileFormat::Png);
        }
        QCOMPARE(contentOf(existingPath), OldContent);
    }

    // The PNG is the card at 300 dpi: its pixel size and recorded resolution, the black card
    // with its lines and portrait, no 印刷; it replaces a file of that name, whose permissions
    // it keeps.
    void png() {
        const QString path = inFolder("card.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(OldContent);
        old.close();
        const auto permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
        const auto kept = QFileInfo(path).permissions();
        QCOMPARE(saveAs(CardFileTarget{path, CardFileFormat::Png}), QString());
        QCOMPARE(entriesOf(folder_->path()), QStringList{"card.png"});
        QCOMPARE(QFileInfo(path).permissions(), kept);

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        // 97.1 by 32.3 mm at 300 dots an inch.
        QCOMPARE(picture.size(), QSize(1147, 381));
        QCOMPARE(picture.dotsPerMeterX(), 11811);
        QCOMPARE(picture.dotsPerMeterY(), 11811);

        const double scale = 300.0 / 96.0;
        QVERIFY(blackShare(picture, picture.rect()) > 0.5);
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
              QPoint(picture.width() - 1, picture.height() - 1)}) {
            QCOMPARE(picture.pixel(corner), qRgb(0, 0, 0));
        }
        QVERIFY(lightPixels(picture, scaledRect(label("コードネーム")->geometry(), scale)) > 100);
        QVERIFY(lightPixels(picture, scaledRect(label("名前")->geometry(), scale)) > 100);
        const QRect face = scaledRect(label("顔")->geometry(), scale);
        QVERIFY(pixelsNear(picture, face, ManPortrait) > face.width() * face.height() / 2);
        QCOMPARE(pixelsNear(picture, scaledRect(printButton()->geometry(), scale),
                            QColor(255, 255, 192)),
                 0);
        QVERIFY(printButton()->isVisible());
    }

    // The PDF is one page of the card's size, which shows the black card with its lines.
    void pdf() {
        const QString path = inFolder("card.pdf");
        QCOMPARE(saveAs(CardFileTarget{path, CardFileFormat::Pdf}), QString());
        QCOMPARE(entriesOf(folder_->path()), QStringList{"card.pdf"});
        const QByteArray content = contentOf(path);
        QVERIFY(content.startsWith("%PDF-"));

        const QRegularExpression mediaBox(
            QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
        const auto boxes = mediaBox.globalMatch(QString::fromLatin1(content));
        QList<QSizeF> pages;
        for (auto it = boxes; it.hasNext();) {
            const auto match = it.next();
            pages << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
        }
        QCOMPARE(pages.size(), 1);
        const QSizeF pageSize = pages.value(0);
        QVERIFY2(
            qAbs(pageSize.width() - CardWidthPoints) < 1 &&
                qAbs(pageSize.height() - CardHeightPoints) < 1,
            qPrintable(
                QStringLiteral("page %1 x %2 pt").arg(pageSize.width()).arg(pageSize.height())));

        QImage page;
        drawPage(path, page);
        if (page.isNull()) {
            return;
        }
        QVERIFY(qAbs(page.width() - card_->width()) <= 2);
        QVERIFY(qAbs(page.height() - card_->height()) <= 2);
        QVERIFY(blackShare(page, page.rect()) > 0.5);
        QVERIFY(blackShare(page, QRect(0, page.height() - 2, page.width(), 2)) > 0.9);
        QVERIFY(lightPixels(page, label("コードネーム")->geometry()) > 20);
        const QRect face = label("顔")->geometry().adjusted(4, 4, -4, -4);
        QVERIFY(pixelsNear(page, face, ManPortrait) > face.width() * face.height() / 2);
        QCOMPARE(pixelsNear(page, printButton()->geometry(), QColor(255, 255, 192)), 0);
    }

    // A portrait far larger than the card is saved as the card shows it: the PDF holds the
    // part that is seen at the screen's resolution, not the whole picture, and the lines over
    // it let it show through.
    void pdfOfLargePortrait() {
        // The part the card shows is one colour; beyond it the picture is noise, which no
        // compression makes small.
        QImage large(2400, 2400, QImage::Format_RGB32);
        large.fill(ManPortrait);
        quint32 noise = 12345;
        for (int y = 0; y < large.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
            for (int x = y < 400 ? 400 : 0; x < large.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                row[x] = 0xff000000u | (noise >> 8);
            }
        }
        const QString portrait = besideProgram(QString::fromUtf8(PortraitFiles[0]));
        QVERIFY(large.save(portrait, "BMP"));
        card_->fill(Sample, Gender::Male);
        QVERIFY(writePortraits({ManPortrait, ManPortrait, ManPortrait}));

        const QString path = inFolder("card.pdf");
        QCOMPARE(saveAs(CardFileTarget{path, CardFileFormat::Pdf}), QString());
        const QByteArray content = contentOf(path);
        // The whole picture would take megabytes; the part the card shows, kilobytes.
        QVERIFY2(content.size() < qsizetype(1024) * 1024,
                 qPrintable(QString::number(content.size())));
        QImage page;
        drawPage(path, page);
        if (page.isNull()) {
            return;
        }
        const QRect face = QRect(label("顔")->pos(), QSize(60, 60)).adjusted(4, 4, 0, 0);
        QVERIFY(pixelsNear(page, face, ManPortrait) > face.width() * face.height() / 2);
        QVERIFY(lightPixels(page, label("コードネーム")->geometry()) > 20);
        // The lines' labels are transparent over the portrait, as on the screen.
        const QRect line = label("名前")->geometry();
        QVERIFY(pixelsNear(page, line, ManPortrait) > line.width() * line.height() / 2);
    }

    // While a slow file system holds the write, the windows go on answering: the card's
    // caption says that it is saving, its menu opens with the save that would wait greyed,
    // and 印刷 asks; the old file stays whole until the new one takes its place.
    void windowsAnswerDuringSlowSave() {
        const QString path = inFolder("card.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(OldContent);
        old.close();
        StepGate gate(WriteStep::Write);
        card_->setSaveStepHook(gate.hook());
        QSignalSpy ended(card_.get(), &IdCardWindow::saveEnded);
        answer_ = CardFileTarget{path, CardFileFormat::Png};
        card_->saveCard();
        QVERIFY(gate.waitUntilHeld());
        QVERIFY(card_->isSaving());
        QCOMPARE(card_->windowTitle(), QStringLiteral("IDカード（保存しています…）"));

        bool saveOffered = true;
        whenMenuOpens([&](QMenu* menu) {
            saveOffered = menu->actions().value(0)->isEnabled();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::keyClick(printButton(), Qt::Key_Menu);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(!saveOffered);
        {
            Questions questions(false);
            QTest::keyClick(printButton(), Qt::Key_Space);
            QCOMPARE(questions.texts, QStringList{QStringLiteral("ＩＤカードを印刷します。")});
        }
        QCOMPARE(contentOf(path), OldContent);
        QCOMPARE(ended.size(), 0);

        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, MaxWait);
        QCOMPARE(ended[0][0].toBool(), true);
        QVERIFY(!card_->isSaving());
        QCOMPARE(card_->windowTitle(), QStringLiteral("IDカード"));
        QCOMPARE(entriesOf(folder_->path()), QStringList{"card.png"});
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
    }

    void closedCardStillSaves_data() {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("written") << false;
        QTest::newRow("folder gone meanwhile, told in a box of its own") << true;
    }
    // A card closed while its file is written leaves the write to go on: the file is saved,
    // or the failure is told in a box without the card, by what happened.
    void closedCardStillSaves() {
        QFETCH(bool, folderGone);
        const QString folder = inFolder("sub");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/card.png");
        StepGate gate(WriteStep::Create);
        card_->setSaveStepHook(gate.hook());
        answer_ = CardFileTarget{path, CardFileFormat::Png};
        card_->saveCard();
        QVERIFY(gate.waitUntilHeld());
        card_.reset();
        if (folderGone) {
            QVERIFY(QDir(folder).removeRecursively());
        }
        QString report;
        bool standsAlone = false;
        const QPointer<QTimer> watch = whenModalOpens([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                report = message->text();
                standsAlone = !message->parentWidget();
            }
            box->close();
        });
        gate.release();
        if (folderGone) {
            QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), MaxWait);
            QCOMPARE(report,
                     QStringLiteral("IDカードを保存できませんでした。\n保存先のフォルダ「%1」"
                                    "がありません。")
                         .arg(QDir::toNativeSeparators(folder)));
            QVERIFY(standsAlone);
            QCOMPARE(entriesOf(folder_->path()), QStringList());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), MaxWait);
            QCOMPARE(QImageReader(path).format(), QByteArray("png"));
            QCOMPARE(entriesOf(folder), QStringList{"card.png"});
            delete watch.data();
            QCOMPARE(report, QString());
        }
    }

    void endDuringSlowSave_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<WriteStep>("step");
        const std::pair<WriteStep, const char*> steps[] = {
            {WriteStep::Create, "before the temporary file is made"},
            {WriteStep::Write, "with the temporary file empty"},
            {WriteStep::Replace, "with the temporary file written"}};
        for (const auto& [step, name] : steps) {
            QTest::addRow("event loop quit, %s", name) << "quit" << step;
        }
        QTest::addRow("input window closed, %s", steps[1].second)
            << "input window closed" << steps[1].first;
    }
    // The program ending from outside while a slow file system holds the save's write gives
    // the write up: once the event loop has returned, and after the process has ended, the old
    // file is whole and no temporary file is left. The case runs in a process of its own, the
    // event loop of which it ends.
    void endDuringSlowSave() {
        QFETCH(QString, way);
        QFETCH(WriteStep, step);
        const QString childFolder = qEnvironmentVariable("KOKORO_TEST_END_FOLDER");
        if (childFolder.isEmpty()) {
            const QString path = inFolder("card.png");
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(OldContent);
            old.close();
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("KOKORO_TEST_END_FOLDER"), folder_->path());
            child.setProcessEnvironment(environment);
            const QString function = QString::fromUtf8(QTest::currentTestFunction());
            const QString tag = QString::fromUtf8(QTest::currentDataTag());
            // The case's log goes to a file: Wine hands a child's output to no pipe.
            QTemporaryDir logFolder;
            QVERIFY(logFolder.isValid());
            const QString log = logFolder.filePath(QStringLiteral("log.txt"));
            child.start(
                QCoreApplication::applicationFilePath(),
                {function + u':' + tag, QStringLiteral("-o"), log + QStringLiteral(",txt")});
            QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
            const QString output = QString::fromUtf8(contentOf(log));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                         output.contains(
                             QStringLiteral("PASS   : CardFileTest::%1(%2)").arg(function, tag)) &&
                         output.contains(QStringLiteral(" passed, 0 failed, 0 skipped")),
                     qPrintable(output));
            QCOMPARE(entriesOf(folder_->path()), QStringList{"card.png"});
            QCOMPARE(contentOf(path), OldContent);
            return;
        }
        const QString path = childFolder + QStringLiteral("/card.png");
        StepGate gate(step);
        kokoro::engine::RandomSource source;
        std::unique_ptr<Program> program;
        IdCardWindow* card = card_.get();
        if (way == "input window closed") {
            card_.reset();
            program = std::make_unique<Program>(source);
            program->start();
            program->presentDiagnosis(Sample);
            program->issueCard();
            card = program->cardWindow();
            QVERIFY(card);
            card->setSaveDialog([path](QWidget*, const QString&) {
                return std::optional(CardFileTarget{path, CardFileFormat::Png});
            });
            QObject::connect(program.get(), &Program::ended, qApp,
                             [] { QCoreApplication::exit(0); });
        }
        answer_ = CardFileTarget{path, CardFileFormat::Png};
        card->setSaveStepHook(gate.hook());
        card->saveCard();
        QVERIFY(gate.waitUntilHeld());
        QCOMPARE(entriesOf(childFolder).size(), step == WriteStep::Create ? 1 : 2);
        if (program) {
            QTimer::singleShot(0, program->inputWindow(), [&] { program->inputWindow()->close(); });
        } else {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        QCoreApplication::exec();
#ifndef Q_OS_WIN
        // Windows keeps the name of a file deleted while open until its last handle closes,
        // here the writing thread's, which the end of the process closes.
        QCOMPARE(entriesOf(childFolder), QStringList{"card.png"});
#endif
        QCOMPARE(contentOf(path), OldContent);
        // Let go, the write that was given up replaces nothing.
        gate.release();
    }

    void failureWords_data() {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<WriteFailure::Kind>("kind");
        QTest::addColumn<QString>("words");
        using Kind = WriteFailure::Kind;
        const QString notWritten = QStringLiteral("に書き込めませんでした。");
        const QString notCreated = QStringLiteral("を作れませんでした。");
        const QString guess =
            QStringLiteral("ディスクがいっぱいか、書き込みが許されていない可能性があります。");
        const QString notAllowed = QStringLiteral("書き込みが許されていません。");
#ifdef Q_OS_WIN
        const int diskFull = ERROR_DISK_FULL;
        const int refused = ERROR_ACCESS_DENIED;
        QTest::newRow("ERROR_DISK_FULL")
            << diskFull << Kind::NotWritten << notWritten + "ディスクがいっぱいです。";
        QTest::newRow("ERROR_HANDLE_DISK_FULL") << int(ERROR_HANDLE_DISK_FULL) << Kind::NotWritten
                                                << notWritten + "ディスクがいっぱいです。";
        // ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers leave out.
        QTest::newRow("ERROR_DISK_QUOTA_EXCEEDED")
            << 1295 << Kind::NotWritten << notWritten + "ディスクの使用量の上限に達しました。";
        QTest::newRow("ERROR_FILE_TOO_LARGE") << int(ERROR_FILE_TOO_LARGE) << Kind::NotWritten
                                              << notWritten + "ファイルの大きさの上限を超えます。";
        QTest::newRow("ERROR_CRC") << int(ERROR_CRC) << Kind::NotWritten
                                   << notWritten + "ディスクの読み書きに失敗しました。";
        QTest::newRow("ERROR_ACCESS_DENIED")
            << refused << Kind::NotWritten << notWritten + notAllowed;
        QTest::newRow("ERROR_WRITE_PROTECT")
            << int(ERROR_WRITE_PROTECT) << Kind::NotWritten << notWritten + notAllowed;
        QTest::newRow("an error unknown here")
            << int(ERROR_INVALID_PARAMETER) << Kind::NotWritten << notWritten + guess;
#else
        const int diskFull = ENOSPC;
        const int refused = EACCES;
        QTest::newRow("ENOSPC") << diskFull << Kind::NotWritten
                                << notWritten + "ディスクがいっぱいです。";
        QTest::newRow("EDQUOT") << EDQUOT << Kind::NotWritten
                                << notWritten + "ディスクの使用量の上限に達しました。";
        QTest::newRow("EFBIG") << EFBIG << Kind::NotWritten
                               << notWritten + "ファイルの大きさの上限を超えます。";
        QTest::newRow("EIO") << EIO << Kind::NotWritten
                             << notWritten + "ディスクの読み書きに失敗しました。";
        QTest::newRow("EACCES") << refused << Kind::NotWritten << notWritten + notAllowed;
        QTest::newRow("EPERM") << EPERM << Kind::NotWritten << notWritten + notAllowed;
        QTest::newRow("EROFS") << EROFS << Kind::NotWritten << notWritten + notAllowed;
        QTest::newRow("an errno unknown here") << EINVAL << Kind::NotWritten << notWritten + guess;
#endif
        QTest::newRow("none said") << 0 << Kind::NotWritten << notWritten + guess;
        QTest::newRow("not created, disk full")
            << diskFull << Kind::NotCreated << notCreated + "ディスクがいっぱいです。";
        QTest::newRow("not created, refused")
            << refused << Kind::NotCreated << notCreated + "フォルダへの" + notAllowed;
        QTest::newRow("not created, none said")
            << 0 << Kind::NotCreated
            << notCreated + "フォルダへの書き込みが許されていない可能性があります。";
    }
    // A write that failed is told by what the system said of it, in the user's words, after
    // the file's name as the system shows it.
    void failureWords() {
        QFETCH(int, systemError);
        QFETCH(WriteFailure::Kind, kind);
        QFETCH(QString, words);
        const QString path = inFolder(QStringLiteral("card.png"));
        const WriteFailure failure{kind, kokoro::platform::writeCause(systemError), {}};
        const kokoro::ui::Outcome outcome = kokoro::ui::saveOutcome(path, failure);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.reason, u'「' + QDir::toNativeSeparators(path) + u'」' + words);
        QVERIFY(kokoro::ui::saveOutcome(path, std::nullopt).ok);
    }

    void failedSave_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<CardFileFormat>("format");
        QTest::addColumn<QString>("reason");
        for (const auto& [format, name] :
             {std::pair{CardFileFormat::Png, "PNG"}, std::pair{CardFileFormat::Pdf, "PDF"}}) {
            QTest::addRow("folder gone, %s", name) << "folder gone" << format << "がありません";
            QTest::addRow("a folder of that name, %s", name)
                << "folder named so" << format << "はフォルダです";
            QTest::addRow("disk full, %s", name)
                << "disk full" << format << "に書き込めませんでした。ディスクがいっぱいです。";
            QTest::addRow("disk full over an old file, %s", name)
                << "disk full, old file" << format
                << "に書き込めませんでした。ディスクがいっぱいです。";
            QTest::addRow("file size limit, %s", name)
                << "file size limit" << format
                << "に書き込めませんでした。ファイルの大きさの上限を超えます。";
            QTest::addRow("a read-only file of that name, %s", name)
                << "read-only file" << format
                << "を置き換えられませんでした。このファイルへの書き込みが許されていません。";
#ifdef Q_OS_WIN
            // Windows keeps these names for its devices in every folder, whatever suffix follows.
            QTest::addRow("NUL.png, %s", name) << "NUL.png" << format << "はファイルではありません";
            QTest::addRow("CON.png, %s", name) << "CON.png" << format << "はファイルではありません";
            QTest::addRow("com1.pdf, %s", name)
                << "com1.pdf" << format << "はファイルではありません";
#else
            QTest::addRow("a folder the user may not write in, %s", name)
                << "folder not writable" << format
                << "を作れませんでした。フォルダへの書き込みが許されていません。";
            QTest::addRow("a device of that name, %s", name)
                << "device named so" << format << "はファイルではありません";
            QTest::addRow("a FIFO of that name, %s", name)
                << "FIFO named so" << format << "はファイルではありません";
            QTest::addRow("a socket of that name, %s", name)
                << "socket named so" << format << "はファイルではありません";
#endif
            QTest::addRow("name over the system's limit, %s", name)
                << "name over the limit" << format << "を作れませんでした。ファイル名が長すぎます";
#ifndef Q_OS_WIN
            // Windows refuses the folders that would make such a path before a save is tried.
            QTest::addRow("path over the system's limit, %s", name)
                << "path over the limit" << format << "を作れませんでした。ファイル名が長すぎます";
            // The folder is there, but no path the system takes leads to it.
            QTest::addRow("folder path over the system's limit, %s", name)
                << "folder path over the limit" << format
                << "」のパスが長すぎます。短いパスのフォルダに保存してください。";
            // The link is followed, as to a file it names; a folder that is not there is told
            // as what it is, beyond the link.
            QTest::addRow("a link into a missing folder, %s", name)
                << "dangling link" << format
                << "/gone/card.png」へのリンクです。保存先のフォルダ「";
#endif
        }
    }
    // A save that fails says so and why, and leaves the folder as it was: an old file whole,
    // no temporary file.
    void failedSave() {
        QFETCH(QString, failure);
        QFETCH(CardFileFormat, format);
        QFETCH(QString, reason);
        const bool diskFull = failure.startsWith("disk full");
        QString folder = folder_->path();
#ifndef Q_OS_WIN
        // The superuser may write any file: the case runs as nobody.
        if ((failure == "read-only file" || failure == "folder not writable") && ::geteuid() == 0) {
            runAsNobody(QTest::currentTestFunction(), QTest::currentDataTag());
            return;
        }
#endif
#ifdef Q_OS_WIN
        if (diskFull || failure == "file size limit") {
            QSKIP("Windows has neither a tmpfs to fill nor a per-process file size limit");
        }
#else
        // The full disk is mounted on a folder of its own, which the old file goes onto.
        std::optional<FullDisk> disk;
        if (diskFull) {
            folder = inFolder("disk");
            disk.emplace(folder);
            if (!disk->isMounted()) {
                QSKIP("a full disk is a tmpfs of 16 KiB, which only root can mount");
            }
        }
#endif
        QString path = folder + QStringLiteral("/card");
        QStringList before;
#ifndef Q_OS_WIN
        std::optional<SilentServer> socket;
        std::optional<DeepFolder> deep;
#endif
        if (failure == "folder gone") {
            path = inFolder("gone/card");
        } else if (failure == "folder named so") {
            QVERIFY(QDir().mkpath(path));
            before << "card";
#ifndef Q_OS_WIN
        } else if (failure == "device named so") {
            // The device of a full disk, as /dev/full is: its own node, so that a save that
            // replaced it would replace nothing of the system's. Only root makes device nodes;
            // others name the null device through a link.
            const QByteArray node = QFile::encodeName(path);
            if (::geteuid() == 0) {
                QCOMPARE(::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
            } else {
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
            }
            before << "card";
        } else if (failure == "folder not writable") {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (failure == "FIFO named so") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
            before << "card";
        } else if (failure == "folder path over the limit") {
            deep.emplace(folder_->path(), 4244);
            QVERIFY(deep->isMade());
            path = deep->path() + QStringLiteral("/card");
            before << QString(200, u'd');
        } else if (failure == "dangling link") {
            QVERIFY(QFile::link(inFolder("gone/card.png"), path));
            before << "card";
        } else if (failure == "socket named so") {
            socket.emplace(path);
            QVERIFY(socket->isListening());
            before << "card";
#endif
        } else if (failure.endsWith(".png") || failure.endsWith(".pdf")) {
            path = inFolder(failure);
        } else if (failure == "read-only file") {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(OldContent), OldContent.size());
            old.close();
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
            before << "card";
        } else if (failure == "name over the limit") {
            path = inFolder(QString(300, u'a'));
        } else if (failure == "path over the limit") {
            // A folder that the system still takes, and a name that fits a folder but makes
            // the whole path longer than the system takes.
            QString deep = folder_->path();
            while (deep.size() < 3900) {
                deep += u'/' + QString(200, u'd');
                QVERIFY(QDir().mkdir(deep));
            }
            path = deep + u'/' + QString(230, u'c');
            before << QString(200, u'd');
        } else if (failure == "disk full, old file") {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(OldContent), OldContent.size());
            before << "card";
        }
#ifndef Q_OS_WIN
        if (disk) {
            QVERIFY(disk->fill(QStringLiteral("filler")));
            before << "filler";
        }
        std::optional<FileSizeLimit> limit;
        if (failure == "file size limit") {
            limit.emplace(4096);
        }
#endif
        const QString report = saveAs(CardFileTarget{path, format});
#ifndef Q_OS_WIN
        limit.reset();
        if (failure == "folder not writable") {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        }
#endif
        QVERIFY2(report.startsWith(QStringLiteral("IDカードを保存できませんでした。\n")),
                 qPrintable(report));
        QVERIFY2(report.contains(reason), qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral("許されていない")), qPrintable(report));
        QCOMPARE(entriesOf(folder), before);
        if (failure == "disk full, old file") {
            QCOMPARE(contentOf(path), OldContent);
        }
        if (failure == "folder named so") {
            QCOMPARE(entriesOf(path), QStringList());
        }
#ifndef Q_OS_WIN
        // The node is left as it was, of its own kind.
        if (failure.endsWith("named so") && failure != "folder named so") {
            struct stat named {};
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &named), 0);
            const bool device = ::geteuid() == 0 ? S_ISCHR(named.st_mode) : S_ISLNK(named.st_mode);
            QVERIFY(failure == "device named so" ? device
                    : failure == "FIFO named so" ? S_ISFIFO(named.st_mode)
                                                 : S_ISSOCK(named.st_mode));
        }
#endif
        if (failure == "read-only file") {
            QCOMPARE(contentOf(path), OldContent);
            QVERIFY(!QFileInfo(path).isWritable());
        }
        QVERIFY(printButton()->isVisible());
        QVERIFY(card_->isVisible());
    }
};

QTEST_MAIN(CardFileTest)
#include "tst_card_file.moc"
