// Tests of the ID card window: its controls, its lines, the portraits and printing.
#include "as_nobody.h"
#include "fake_print_job.h"
#include "fonts.h"
#include "id_card_window.h"
#include "window_test_support.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using kokoro::engine::Diagnosis;
using kokoro::engine::Gender;
using kokoro::platform::PrintFailure;
using kokoro::platform::PrintOutcome;
using kokoro::testing::FakePrinter;
using kokoro::testing::FakePrintJob;
using kokoro::testing::PrintCourse;
using kokoro::ui::IdCardWindow;

Q_DECLARE_METATYPE(PrintOutcome)

namespace {

// The order is name, nickname, skill, code name, saying, which is not the order of the lines on
// the card: the fourth text appears first there, after "CodeName：".
const Diagnosis Sample{u"奈々篠 権兵衛", u"デューク奈々篠", u"ガンバ奈々篠アタック",
                       u"ダッシュ奈々篠イカール 50", u"奈々篠の上にも三年"};

// Each portrait of the test is a plain picture of its own colour, so the card shows which.
constexpr std::array<QRgb, 3> PortraitColours = {qRgb(0, 0, 200), qRgb(200, 0, 200),
                                                 qRgb(200, 0, 0)};

// Converted to the same format as shownPicture(), so that the two compare by their pixels and not
// by how each was stored.
QImage defaultPicture() {
    return QImage(QStringLiteral(":/portraits/default.xpm")).convertToFormat(QImage::Format_RGB32);
}

QImage shownPicture(const QLabel* face) {
    return face->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// An unreadable file and an empty one both give no bytes, so a caller that needs content has to
// check for it.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The old file is removed first, so the bytes go into a new one. The result of the removal is
// ignored, as there may be nothing to remove; a short write gives false.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void putLittleEndian(QByteArray& bytes, int offset, quint32 value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// A 70 by 90 BMP of 8-bit run-length rows, all of the palette's colour 1: whole, or cut off
// before its last rows and its end-of-bitmap code.
QByteArray runLengthBitmap(QRgb colour, bool whole) {
    constexpr int Width = 70;
    constexpr int Height = 90;
    // The file header of 14 bytes, the information header of 40 and 256 palette entries of 4 bytes
    // come before the pixels: 1078 bytes.
    constexpr int PixelOffset = 14 + 40 + 256 * 4;
    // Zeros from the start, so header fields not set below, and the palette's other entries, stay
    // 0.
    QByteArray bytes(PixelOffset, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 10, PixelOffset, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, Width, 4);
    putLittleEndian(bytes, 22, Height, 4);
    putLittleEndian(bytes, 26, 1, 2);
    putLittleEndian(bytes, 28, 8, 2);
    putLittleEndian(bytes, 30, 1, 4); // run-length, 8 bits a pixel
    // Entry 1 of the palette starts 4 bytes after the headers' 54. The mask drops the alpha byte,
    // and the lowest byte first gives the palette's order of blue, green, red: qRgb(200, 0, 0)
    // becomes 00 00 C8 00.
    putLittleEndian(bytes, 54 + 4, colour & 0xffffff, 4);
    // Each row is a run of 70 pixels of colour 1, then the pair 0 0 that ends the line. Cut off,
    // the bitmap has 45 of its 90 rows.
    for (int row = 0; row < (whole ? Height : Height / 2); ++row) {
        bytes.append(char(Width)).append(char(1)).append(char(0)).append(char(0));
    }
    if (whole) {
        bytes.append(char(0)).append(char(1));
    }
    // Written last, when the length is known: 1440 bytes whole, 1258 cut off. The size in the
    // header thus agrees with the file even when it is cut, and only the missing rows give it
    // away.
    putLittleEndian(bytes, 2, bytes.size(), 4);
    return bytes;
}

// A 70 by 90 GIF of one colour: whole, or cut off halfway through its picture's data.
QByteArray gifPicture(QRgb colour, bool whole) {
    constexpr int Width = 70;
    constexpr int Height = 90;
    QByteArray bytes("GIF89a");
    const auto add16 = [&bytes](int value) {
        bytes.append(char(value & 0xff)).append(char(value >> 8));
    };
    add16(Width);
    add16(Height);
    // A colour table of four, the background its first colour, square pixels.
    bytes.append(char(0x81)).append(char(0)).append(char(0));
    bytes.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    bytes.append(QByteArray(9, '\0'));
    bytes.append(char(0x2C));
    add16(0);
    add16(0);
    add16(Width);
    add16(Height);
    bytes.append(char(0));
    // Codes of 3 bits: a clear code before every second pixel keeps them that wide.
    constexpr int CodeSize = 2;
    constexpr int Clear = 4;
    constexpr int End = 5;
    QByteArray data;
    quint32 bits = 0;
    int held = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << held;
        held += CodeSize + 1;
        while (held >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            held -= 8;
        }
    };
    for (int pixel = 0; pixel < Width * Height; ++pixel) {
        if (pixel % 2 == 0) {
            put(Clear);
        }
        put(0);
    }
    put(End);
    if (held > 0) {
        data.append(char(bits & 0xff));
    }
    bytes.append(char(CodeSize));
    for (qsizetype offset = 0; offset < data.size(); offset += 255) {
        const QByteArray block = data.mid(offset, 255);
        bytes.append(char(block.size())).append(block);
    }
    bytes.append(char(0)).append(char(0x3B));
    return whole ? bytes : bytes.left(bytes.size() / 2);
}

// A 70 by 90 JPEG of one colour, with a bar of another across its foot so that its picture
// data is long: whole, or cut off halfway through that data.
QByteArray jpegPicture(QRgb colour, bool whole) {
    QImage picture(70, 90, QImage::Format_RGB32);
    picture.fill(colour);
    // The bar starts at row 60, away from the pixel at (10, 10) by which the cases tell a
    // portrait's colour.
    for (int y = 60; y < 90; ++y) {
        for (int x = 0; x < 70; ++x) {
            picture.setPixel(x, y, qRgb(x * 3, y * 2, (x * y) % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // No bytes come back if the picture cannot be written as a JPEG; the caller fails the case on
    // that.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG", 95)) {
        return {};
    }
    // FF DA marks the start of the scan. The cut is measured from there, so the headers and tables
    // before it stay whole: with the marker at 600 in a file of 4600 bytes, 2600 bytes are left.
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    return whole || scan < 0 ? bytes : bytes.left(scan + (bytes.size() - scan) / 2);
}

// Puts other bytes into the file and gives it back its time, so that only its content tells
// it from the file that was there.
bool replaceKeepingTime(const QString& path, const QByteArray& bytes) {
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() &&
           file.setFileTime(modified, QFileDevice::FileModificationTime);
}

#ifndef Q_OS_WIN
// A writer of a FIFO, on a thread of its own, that waits in its open() until someone opens
// the FIFO to read; let go when it goes out of scope.
class WaitingWriter {
public:
    explicit WaitingWriter(const QString& fifo)
        : fifo_(QFile::encodeName(fifo)), thread_([this] {
              thread_id_ = ::gettid();
              const int descriptor = ::open(fifo_.constData(), O_WRONLY | O_CLOEXEC);
              opened_ = true;
              if (descriptor >= 0) {
                  ::close(descriptor);
              }
          }) {}
    ~WaitingWriter() {
        // A reader that does not wait lets the writer's open return.
        const int reader = opened_ ? -1 : ::open(fifo_.constData(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (reader >= 0) {
            ::close(reader);
        }
    }
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    // Whether the writer is asleep in its open(), waiting for a reader, as the system says.
    bool isWaiting() const {
        if (opened_ || thread_id_ == 0) {
            return false;
        }
        const QString task = QStringLiteral("/proc/self/task/%1/").arg(thread_id_.load());
        QFile wchan(task + QStringLiteral("wchan"));
        const QByteArray waitingIn = wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : "";
        if (waitingIn == "wait_for_partner") {
            return true;
        }
        // Where the kernel hides what a task waits in, its state still says that it sleeps.
        QFile stat(task + QStringLiteral("stat"));
        const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll() : "";
        return (waitingIn.isEmpty() || waitingIn == "0") &&
               state.mid(state.lastIndexOf(')') + 2, 1) == "S";
    }
    bool hasOpened() const { return opened_; }

private:
    QByteArray fifo_;
    std::atomic<pid_t> thread_id_ = 0;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};
#endif

} // namespace

class IdCardWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<IdCardWindow> card_;
    FakePrinter printer_;

    QLabel* label(const char* name) const { return child<QLabel>(card_.get(), name); }
    QPushButton* printButton() const { return child<QPushButton>(card_.get(), "印刷"); }

    // Shows the card, answers OK to 印刷's question and gives the job that the print started,
    // which waits for the test to step it.
    FakePrintJob* printStepped() {
        card_->fill(Sample, Gender::Male);
        card_->show();
        if (!QTest::qWaitForWindowActive(card_.get())) {
            return nullptr;
        }
        printer_.setCourse(std::nullopt);
        whenModalOpens([](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
        card_->printCard();
        // The card is active again once the question has gone, as a window manager makes it.
        card_->activateWindow();
        FakePrintJob* job = printer_.last();
        return job && job->started() && QTest::qWaitForWindowActive(card_.get()) ? job : nullptr;
    }

    // Ends the job as told and gives the text of the box that then opens; none when none does.
    static QString reportOnFinish(FakePrintJob* job, const PrintOutcome& outcome,
                                  QWidget** parent = nullptr) {
        QString report;
        const QPointer<QTimer> watch = whenModalOpens([&](QWidget* box) {
            report = qobject_cast<QMessageBox*>(box)->text();
            if (parent) {
                *parent = box->parentWidget();
            }
            box->close();
        });
        job->finish(outcome);
        delete watch.data();
        return report;
    }

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }
    void init() {
        // A case that failed, or a run that was ended, may have left a FIFO or a folder in a
        // portrait's place, which the portraits could not be written over.
        for (const char* portrait : PortraitFiles) {
            const QString path = besideProgram(QString::fromUtf8(portrait));
            if (!QFileInfo(path).isFile()) {
                QFile::remove(path);
                QDir().rmdir(path);
            }
        }
        QVERIFY(writePortraits(PortraitColours));
        card_ = std::make_unique<IdCardWindow>();
        card_->setAttribute(Qt::WA_DeleteOnClose, false);
        printer_ = FakePrinter();
        card_->setPrintJobMaker(printer_.jobs());
    }
    void cleanup() { card_.reset(); }

    void window() {
        QCOMPARE(card_->objectName(), QStringLiteral("IDカード"));
        QCOMPARE(card_->windowTitle(), QStringLiteral("IDカード"));
        QCOMPARE(card_->size(), QSize(367, 122));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(card_->minimumSize(), card_->maximumSize());
        QVERIFY(card_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!card_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!card_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(card_->palette().color(QPalette::Window), QColor(0, 0, 0));
        QVERIFY(card_->windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(card_->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    void labels_data() {
        addLabelColumns();
        const QString mincho = kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝"));
        QTest::newRow("性別") << "性別"
                              << "MAN" << pixelsOf(1440, 1320, 1215, 375) << mincho << 14.25 << true
                              << false << QColor(192, 192, 255);
        QTest::newRow("名言") << "名言"
                              << "●Wise saying：奈々篠の上にも三年"
                              << pixelsOf(1440, 960, 4095, 375) << mincho << 9.0 << false << false
                              << QColor(192, 255, 255);
        QTest::newRow("技能") << "技能"
                              << "●Skill：怒りの権兵衛パンチ" << pixelsOf(1440, 720, 4095, 255)
                              << mincho << 9.0 << false << false << QColor(192, 255, 192);
        QTest::newRow("ニックネーム")
            << "ニックネーム"
            << "●Nickname：デューク奈々篠" << pixelsOf(1440, 480, 4095, 255) << mincho << 9.0
            << false << false << QColor(255, 255, 192);
        QTest::newRow("名前") << "名前"
                              << "●Name：奈々篠権兵衛" << pixelsOf(1440, 240, 4095, 255) << mincho
                              << 9.0 << false << false << QColor(255, 224, 192);
        QTest::newRow("コードネーム")
            << "コードネーム"
            << "CodeName：ダッシュ奈々篠イカール999999999" << pixelsOf(0, 0, 5535, 255) << mincho
            << 12.0 << false << false << QColor(255, 192, 192);
    }
    void labels() { checkLabel(card_.get()); }

    void printButtonAndFace() {
        QPushButton* print = printButton();
        QCOMPARE(print->text(), QStringLiteral("印刷(&P)"));
        QCOMPARE(print->geometry(), pixelsOf(4320, 1320, 1095, 375));
        QCOMPARE(print->palette().color(QPalette::Button), QColor(255, 255, 192));
        QCOMPARE(print->font(), QApplication::font());

        QLabel* face = label("顔");
        QCOMPARE(face->geometry(), pixelsOf(120, 240, 1275, 1515));
        QCOMPARE(shownPicture(face), defaultPicture());
        QCOMPARE(defaultPicture().size(), QSize(81, 97));
    }

    void focusOnPrintWhenShown() {
        card_->show();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
        QCOMPARE(QApplication::focusWidget(), printButton());
        // Tab comes back to the same button, so nothing else on the card takes the focus by
        // keyboard.
        QTest::keyClick(printButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), printButton());
    }

    void lines_data() {
        QTest::addColumn<Diagnosis>("shown");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("sample") << Sample
                                << QStringList{"CodeName：ダッシュ奈々篠イカール 50",
                                               "●Name：奈々篠 権兵衛", "●Nickname：デューク奈々篠",
                                               "●Skill：ガンバ奈々篠アタック",
                                               "●Wise saying：奈々篠の上にも三年"};
        QTest::newRow("empty texts give their prefixes alone")
            << Diagnosis{}
            << QStringList{"CodeName：", "●Name：", "●Nickname：", "●Skill：", "●Wise saying："};
        // Tags and ampersands must reach the labels as they are, neither escaped nor dropped. The
        // last text lies outside the 16-bit range and takes two code units.
        QTest::newRow("markup stays text")
            << Diagnosis{u"<b>x</b>", u"A&B", u"&&", u"<br>", u"😀"}
            << QStringList{"CodeName：<br>", "●Name：<b>x</b>", "●Nickname：A&B", "●Skill：&&",
                           "●Wise saying：😀"};
    }
    void lines() {
        QFETCH(Diagnosis, shown);
        QFETCH(QStringList, lines);
        card_->fill(shown, Gender::Male);
        // In the order of the expected lines in lines_data(); the two have to be changed together.
        const char* names[] = {"コードネーム", "名前", "ニックネーム", "技能", "名言"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(label(names[i])->text(), lines[i]);
        }
    }

    void genders_data() {
        QTest::addColumn<std::optional<Gender>>("gender");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("portrait");
        QTest::newRow("Male") << std::optional(Gender::Male) << "MAN" << 0;
        QTest::newRow("Okama") << std::optional(Gender::Okama) << "OKAMA" << 1;
        QTest::newRow("Female") << std::optional(Gender::Female) << "WOMAN" << 2;
        // A card without a gender gets the same text and portrait as Female.
        QTest::newRow("none") << std::optional<Gender>() << "WOMAN" << 2;
    }
    // The gender text and the portrait of the same row; the box takes the picture's size.
    void genders() {
        QFETCH(std::optional<Gender>, gender);
        QFETCH(int, portrait);
        card_->fill(Sample, gender);
        QTEST(label("性別")->text(), "text");
        QCOMPARE(
            IdCardWindow::portraitPath(gender),
            QDir::toNativeSeparators(besideProgram(QString::fromUtf8(PortraitFiles[portrait]))));
        QLabel* face = label("顔");
        QCOMPARE(shownPicture(face).pixel(10, 10), PortraitColours[portrait]);
        // The box is 4 pixels larger than its picture each way: 70 by 90 gives 74 by 94. Its top
        // left corner stays where it was.
        QCOMPARE(face->size(), QSize(74, 94));
        QCOMPARE(face->pos(), QPoint(8, 16));
    }

    void unreadablePortrait_data() {
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("missing") << false;
        QTest::newRow("corrupt") << true;
    }
    // A portrait that cannot be read leaves the default picture and says which file failed.
    void unreadablePortrait() {
        QFETCH(bool, corrupt);
        // A readable portrait is shown first, so that the checks below also prove that it does not
        // stay on the card when the next one fails.
        card_->fill(Sample, Gender::Okama);
        const QString path = besideProgram(QStringLiteral("女.bmp"));
        QFile::remove(path);
        if (corrupt) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // It begins with a bitmap's two letters, so a look at the signature alone would take
            // it for one.
            file.write("BM this is not a bitmap");
        }
        // Must come before the call that warns. It keeps the expected warning out of the output
        // and fails the case if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("cannot read the portrait .*女\\.bmp"));
        card_->fill(Sample, Gender::Female);
        QCOMPARE(label("性別")->text(), QStringLiteral("WOMAN"));
        QCOMPARE(shownPicture(label("顔")), defaultPicture());
        // The box follows the default picture too: 81 by 97 and 4 more each way.
        QCOMPARE(label("顔")->size(), QSize(85, 101));
        QCOMPARE(label("名前")->text(), QStringLiteral("●Name：奈々篠 権兵衛"));
    }

    void hostilePortrait_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readable");
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("FIFO whose writer waits, never opened") << "fifo-writer" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("directory") << "directory" << false;
        QTest::newRow("truncated") << "truncated" << false;
        QTest::newRow("cut inside its last row") << "cut-last-row" << false;
        QTest::newRow("offset past the end") << "offset" << false;
        QTest::newRow("run-length truncated") << "rle-truncated" << false;
        QTest::newRow("run-length whole") << "rle-whole" << true;
        QTest::newRow("GIF truncated") << "gif-truncated" << false;
        QTest::newRow("GIF whole") << "gif-whole" << true;
        QTest::newRow("JPEG truncated") << "jpeg-truncated" << false;
        QTest::newRow("JPEG whole") << "jpeg-whole" << true;
        QTest::newRow("replaced between issues") << "replaced" << true;
        QTest::newRow("garbled between issues") << "garbled" << false;
        QTest::newRow("made unreadable between issues") << "unreadable" << false;
    }
    // Whatever stands in a portrait's place, the card is issued at once: a file that is not a
    // picture read whole gives the default picture and the warning, and every issue reads the
    // file afresh.
    void hostilePortrait() {
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        const QString path = besideProgram(QStringLiteral("女.bmp"));
        const QByteArray original = fileBytes(path);
        QVERIFY(!original.isEmpty());
        QRgb expected = PortraitColours[2];
#ifdef Q_OS_WIN
        if (kind.startsWith("fifo") || kind == "device" || kind == "unreadable") {
            QSKIP("Windows has no FIFOs, device files or permissions that keep a reader out");
        }
#endif
#ifndef Q_OS_WIN
        std::optional<WaitingWriter> writer;
#endif
        if (kind.startsWith("fifo") || kind == "device" || kind == "directory") {
            QFile::remove(path);
            if (kind.startsWith("fifo")) {
                QCOMPARE(QProcess::execute("mkfifo", {path}), 0);
#ifndef Q_OS_WIN
                // Opening the FIFO to look at it, even without waiting, would let its writer
                // on: the card must know it for a FIFO before it opens anything.
                if (kind == "fifo-writer") {
                    writer.emplace(path);
                    QTRY_VERIFY(writer->isWaiting());
                }
#endif
            } else if (kind == "device") {
                QVERIFY(QFile::link("/dev/zero", path));
            } else {
                QVERIFY(QDir().mkdir(path));
            }
        } else if (kind == "truncated") {
            QVERIFY(writeBytes(path, original.left(original.size() / 2)));
        } else if (kind == "cut-last-row") {
            // 70 pixels of 3 bytes are 210 bytes, padded to 212 a row: the file still holds
            // 210 bytes for every row, but not 212.
            QCOMPARE(static_cast<int>(original[28]), 24);
            QCOMPARE(static_cast<int>(original[18]), 70);
            QVERIFY(writeBytes(path, original.left(original.size() - 100)));
        } else if (kind == "offset") {
            QByteArray bytes = original;
            putLittleEndian(bytes, 10, bytes.size() + 64, 4);
            QVERIFY(writeBytes(path, bytes));
        } else if (kind.startsWith("rle-")) {
            QVERIFY(writeBytes(path, runLengthBitmap(expected, kind == "rle-whole")));
        } else if (kind.startsWith("gif-") || kind.startsWith("jpeg-")) {
            // Another format under the bitmap's name, as a user may put it there.
            const bool whole = kind.endsWith("-whole");
            const QByteArray bytes = kind.startsWith("gif-") ? gifPicture(expected, whole)
                                                             : jpegPicture(expected, whole);
            QVERIFY(!bytes.isEmpty());
            QVERIFY(writeBytes(path, bytes));
            // A JPEG's colours come back near, not exactly, as they went in.
            if (whole) {
                expected = QImage::fromData(bytes).pixel(10, 10);
            }
        } else {
            // Issued once with the portrait as it was, then issued again after the change.
            card_->fill(Sample, Gender::Female);
            QCOMPARE(shownPicture(label("顔")).pixel(10, 10), expected);
            if (kind == "replaced") {
                QImage other(70, 90, QImage::Format_RGB32);
                other.fill(qRgb(0, 200, 0));
                QByteArray bytes;
                QBuffer buffer(&bytes);
                QVERIFY(buffer.open(QIODevice::WriteOnly) && other.save(&buffer, "BMP"));
                QCOMPARE(bytes.size(), original.size());
                QVERIFY(replaceKeepingTime(path, bytes));
                expected = qRgb(0, 200, 0);
            } else if (kind == "garbled") {
                QVERIFY(replaceKeepingTime(path, QByteArray(original.size(), 'x')));
            } else {
#ifndef Q_OS_WIN
                // The superuser reads a file of any permissions: the case runs as nobody.
                if (::geteuid() == 0) {
                    runAsNobody(QTest::currentTestFunction(), QTest::currentDataTag());
                    return;
                }
#endif
                QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            }
        }
        if (!readable) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("cannot read the portrait .*女\\.bmp"));
        }
        card_->fill(Sample, Gender::Female);
#ifndef Q_OS_WIN
        if (writer) {
            // Given the time to come out of its open, had the card opened the FIFO.
            QTest::qWait(200);
            QVERIFY(!writer->hasOpened());
            QVERIFY(writer->isWaiting());
            writer.reset();
        }
#endif
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        QDir().rmdir(path);
        QCOMPARE(label("性別")->text(), QStringLiteral("WOMAN"));
        if (readable) {
            QCOMPARE(shownPicture(label("顔")).pixel(10, 10), expected);
            QCOMPARE(label("顔")->size(), QSize(74, 94));
        } else {
            QCOMPARE(shownPicture(label("顔")), defaultPicture());
            QCOMPARE(label("顔")->size(), QSize(85, 101));
        }
    }

    void question_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("printed");
        QTest::newRow("Enter") << "enter" << 1;
        QTest::newRow("OK") << "ok" << 1;
        QTest::newRow("Cancel") << "cancel" << 0;
        QTest::newRow("Esc") << "escape" << 0;
        QTest::newRow("closed") << "close" << 0;
    }
    // Alt+P asks first; only OK prints, and 印刷 is back once the print has ended.
    void question() {
        QFETCH(QString, answer);
        card_->fill(Sample, Gender::Male);
        card_->show();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
        bool asked = false;
        whenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            asked = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("IDカード発行"));
            QCOMPARE(box->text(), QStringLiteral("ＩＤカードを印刷します。"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
            QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
            if (answer == "enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (answer == "escape") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (answer == "ok") {
                box->button(QMessageBox::Ok)->click();
            } else if (answer == "cancel") {
                box->button(QMessageBox::Cancel)->click();
            } else {
                box->close();
            }
        });
        QSignalSpy ended(card_.get(), &IdCardWindow::printEnded);
        QTest::keyClick(card_.get(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(asked);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTEST(int(printer_.made().size()), "printed");
        QTRY_COMPARE(ended.count(), printer_.made().size());
        QVERIFY(printButton()->isVisible());
    }

    void printCourse_data() {
        QTest::addColumn<bool>("handsOver");
        QTest::addColumn<PrintOutcome>("outcome");
        QTest::addColumn<QString>("report");
        const QString notPrinted = QStringLiteral("IDカードを印刷できませんでした。\n");
        QTest::newRow("handed over, then printed") << true << PrintOutcome() << QString();
        QTest::newRow("handed over, then aborted")
            << true << PrintOutcome(PrintFailure::Aborted, "KokoroCard", "紙づまり")
            << notPrinted + "プリンタ「KokoroCard」が印刷を中止しました。\n紙づまり";
        QTest::newRow("handed over, then lost")
            << true << PrintOutcome(PrintFailure::JobVanished, "KokoroCard", {})
            << QStringLiteral("IDカードが印刷されたかどうか確かめられませんでした。\n"
                              "プリンタ「KokoroCard」の印刷ジョブがどうなったか確かめられません"
                              "でした。\n印刷ジョブは、印刷されたかどうかを残さずにサーバ（CUPS）"
                              "の記録から消えました。");
        QTest::newRow("refused before handing over")
            << false << PrintOutcome(PrintFailure::PrinterStopped, "KokoroCard", "Paused")
            << notPrinted + "プリンタ「KokoroCard」が停止しているか、エラーの状態です。\nPaused";
        QTest::newRow("no printer to hand over to")
            << false << PrintOutcome(PrintFailure::NoDefaultPrinter, {}, {})
            << notPrinted + "既定のプリンタが設定されていません。";
    }
    // As the print goes its course, 印刷 stays hidden until the printer has the card, is back
    // with the focus while the job is followed, and at the end a print that did not print is
    // told in a box of the card's.
    void printCourse() {
        QFETCH(bool, handsOver);
        QFETCH(PrintOutcome, outcome);
        QFETCH(QString, report);
        QSignalSpy ended(card_.get(), &IdCardWindow::printEnded);
        const QPointer<FakePrintJob> job = printStepped();
        QVERIFY(job);
        // Nothing comes of the print until the printer answers.
        QCoreApplication::processEvents();
        QVERIFY(printButton()->isHidden());
        QCOMPARE(ended.count(), 0);
        if (handsOver) {
            job->handOver();
            QVERIFY(printButton()->isVisible());
            QCOMPARE(QApplication::focusWidget(), printButton());
            QCOMPARE(ended.count(), 0);
        }
        QWidget* parent = nullptr;
        QCOMPARE(reportOnFinish(job, outcome, &parent), report);
        if (!report.isEmpty()) {
            QCOMPARE(parent, card_.get());
        }
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toBool(), outcome.printed());
        QVERIFY(printButton()->isVisible());
        // The print and its job are gone once it has ended.
        QTRY_VERIFY(!job);
    }

    void cardClosedWhilePrinting_data() {
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<PrintOutcome>("outcome");
        QTest::addColumn<QString>("report");
        const QString notPrinted = QStringLiteral("IDカードを印刷できませんでした。\n");
        QTest::newRow("printed after the card closed") << true << PrintOutcome() << QString();
        QTest::newRow("aborted after the card closed")
            << true << PrintOutcome(PrintFailure::Aborted, "KokoroCard", "紙づまり")
            << notPrinted + "プリンタ「KokoroCard」が印刷を中止しました。\n紙づまり";
        QTest::newRow("closed before the printer had the card")
            << false << PrintOutcome(PrintFailure::CannotStart, "KokoroCard", {})
            << notPrinted + "プリンタへの出力を始められませんでした。";
    }
    // The card may close while its print is followed: the print goes on, a print that fails
    // then is told in a box of its own, and a card gone before the printer had it prints
    // nothing.
    void cardClosedWhilePrinting() {
        QFETCH(bool, handedOver);
        QFETCH(PrintOutcome, outcome);
        QFETCH(QString, report);
        const QPointer<FakePrintJob> job = printStepped();
        QVERIFY(job);
        if (handedOver) {
            job->handOver();
            QVERIFY(job->printed());
        }
        // Closed with its close box, the card is deleted, as in the program.
        const QPointer<IdCardWindow> card = card_.release();
        card->setAttribute(Qt::WA_DeleteOnClose);
        card->close();
        QTRY_VERIFY(!card);
        QVERIFY(job);
        if (!handedOver) {
            job->handOver();
            QVERIFY(!job->printed());
        }
        QWidget stranger;
        QWidget* parent = &stranger;
        QCOMPARE(reportOnFinish(job, outcome, &parent), report);
        if (!report.isEmpty()) {
            QCOMPARE(parent, nullptr);
        }
        QTRY_VERIFY(!job);
    }

    // A print that cannot even start (no thread to follow it, say) is reported as an error of
    // the command, and 印刷 is back at once.
    void printThatCannotStart() {
        card_->fill(Sample, Gender::Male);
        card_->show();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
        card_->setPrintJobMaker([](const kokoro::platform::Document&,
                                   QObject*) -> kokoro::platform::AbstractPrintJob* {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread to follow the print");
        });
        QString report;
        whenModalOpens([&report](QWidget* question) {
            QTest::keyClick(question, Qt::Key_Return);
            whenModalOpens([&report](QWidget* box) {
                report = qobject_cast<QMessageBox*>(box)->text();
                box->close();
            });
        });
        QSignalSpy ended(card_.get(), &IdCardWindow::printEnded);
        printButton()->click();
        QVERIFY2(report.startsWith(QStringLiteral("エラーが起きたため、この操作を中止しました。\n"
                                                  "no thread to follow the print")),
                 qPrintable(report));
        QVERIFY(printButton()->isVisible());
        QCOMPARE(ended.count(), 0);
    }

    // A failed print is reported, not passed off as done; the card stays as it was.
    void failedPrintIsReported() {
        card_->fill(Sample, Gender::Male);
        card_->show();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
        printer_.setCourse(PrintCourse{false, {PrintFailure::NoDefaultPrinter, {}, {}}});
        QString report;
        whenModalOpens([&report](QWidget* question) {
            QTest::keyClick(question, Qt::Key_Return);
            whenModalOpens([&report](QWidget* box) {
                report = qobject_cast<QMessageBox*>(box)->text();
                box->close();
            });
        });
        card_->printCard();
        QTRY_COMPARE(report, QStringLiteral("IDカードを印刷できませんでした。\n"
                                            "既定のプリンタが設定されていません。"));
        QVERIFY(printButton()->isVisible());
        QCOMPARE(label("名前")->text(), QStringLiteral("●Name：奈々篠 権兵衛"));
    }

    // The printed page holds the card at its true size, with its lines and without 印刷.
    void printedPage() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) {
            QSKIP("pdftoppm (poppler-utils) is needed to read the printed page");
        }
        QTemporaryDir folder;
        const QString pdf = folder.filePath("card.pdf");
        FakePrintJob* job = printStepped();
        QVERIFY(job);
        job->handOver();
        QVERIFY(job->printed());
        QVERIFY(writeBytes(pdf, *job->printed()));
        job->finish({});

        QProcess::execute(pdftoppm,
                          {"-r", "96", "-png", "-singlefile", pdf, folder.filePath("page")});
        const QImage page(folder.filePath("page.png"));
        QVERIFY(!page.isNull());
        QRect card;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 40) {
                    card |= QRect(x, y, 1, 1);
                }
            }
        }
        // 97.1 by 32.3 mm is 367 by 122 pixels at 96 dots an inch.
        QVERIFY2(
            qAbs(card.width() - 367) <= 2 && qAbs(card.height() - 122) <= 2,
            qPrintable(QStringLiteral("card drawn %1 x %2").arg(card.width()).arg(card.height())));
        // The lines are drawn in their colours where their labels lie; the button is not drawn.
        const auto pixelsNear = [&](const QRect& area, QColor colour) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor seen = page.pixelColor(card.topLeft() + QPoint(x, y));
                    count += qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green()) +
                                 qAbs(seen.blue() - colour.blue()) <
                             30;
                }
            }
            return count;
        };
        QVERIFY(pixelsNear(label("名前")->geometry(), QColor(255, 224, 192)) > 20);
        QVERIFY(pixelsNear(label("ニックネーム")->geometry(), QColor(255, 255, 192)) > 20);
        QVERIFY(pixelsNear(label("性別")->geometry(), QColor(192, 192, 255)) > 20);
        QCOMPARE(pixelsNear(printButton()->geometry(), QColor(255, 255, 192)), 0);
        QCOMPARE(pixelsNear(printButton()->geometry(), QColor(255, 255, 255)), 0);
    }
};

QTEST_MAIN(IdCardWindowTest)
#include "tst_id_card_window.moc"
