// A stress test of the real windows: thousands of diagnoses, cards and reopened windows, huge
// names.
#include "accessible_text.h"
#include "labels.h"
#include "program.h"
#include "program_driver.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the heap's live bytes; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using kokoro::testing::ProgramDriver;
using kokoro::testing::textsOf;
using kokoro::ui::IdCardWindow;
using kokoro::ui::Program;
using kokoro::ui::ResultWindow;

namespace {

// A fixed sequence of numbers spread over [0, 1); a copy made at the same position draws the
// same numbers, which lets the test work out what a diagnosis must show.
class SequenceSource : public kokoro::engine::RandomSource {
public:
    float next() override {
        const std::uint64_t step = position_++;
        return static_cast<float>((step * 7919U + 13U) % 1000U) / 1000.0F;
    }

private:
    std::uint64_t position_ = 0;
};

// Memory in use now: under AddressSanitizer the heap's live bytes, since its quarantine keeps
// freed blocks resident; otherwise the process's resident set, after the C library has
// handed its free pages back. The style's pixmap cache is emptied first: it fills up to its
// limit of 10 MiB as new windows paint, which is no growth.
qint64 memoryInUse() {
    QPixmapCache::clear();
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        qFatal("cannot read /proc/self/statm");
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#endif
}

// Growth allowed over a loop once its caches are warm: about three times the most that a
// faultless run shows (under 0.7 MiB). One result record kept per diagnosis adds over 4 MiB in
// 10 000 diagnoses, and a window kept per reopening far more in 500.
constexpr qint64 AllowedGrowth = qint64{2} * 1024 * 1024;
constexpr int WarmUp = 200;

constexpr const char* ResultLabels[] = {"本名", "あだ名", "必殺技", "コードネーム", "名言"};
constexpr const char* ResultCaptions[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
constexpr const char* CardLabels[] = {"コードネーム", "名前", "ニックネーム", "技能", "名言"};

// The card's five lines as the card shows them for the texts of a result window.
QStringList cardLinesFor(const QStringList& shown) {
    return {"CodeName：" + shown[3], "●Name：" + shown[0], "●Nickname：" + shown[1],
            "●Skill：" + shown[2], "●Wise saying：" + shown[4]};
}

QStringList cardLines(const IdCardWindow* card) {
    QStringList lines;
    for (const char* name : CardLabels) {
        lines << child<QLabel>(card, name)->text();
    }
    return lines;
}

// Each portrait beside the test program is a plain picture of its own colour.
constexpr std::array<QRgb, 3> PortraitColours = {qRgb(0, 0, 200), qRgb(200, 0, 200),
                                                 qRgb(200, 0, 0)};
constexpr const char* GenderTexts[] = {"MAN", "OKAMA", "WOMAN"};

// The offscreen platform cannot raise a window and says so at every showing; that one message
// is dropped, and every other goes on to Qt Test, where a warning fails the test.
QtMessageHandler testLog = nullptr;
void dropOffscreenRaiseMessage(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    if (message != QLatin1String("This plugin does not support raise()")) {
        testLog(type, context, message);
    }
}

// A name of exactly 1 MiB in UTF-8: a 16-byte piece of kanji and letters, 65 536 times.
QString mebibyteName(const char* piece) {
    return QString::fromUtf8(piece).repeated(65536);
}

} // namespace

class WindowStressTest : public QObject {
    Q_OBJECT

private:
    SequenceSource source_;
    std::unique_ptr<Program> program_;
    // Any box that opens during a loop (an error report) is closed and counted as a fault.
    QStringList unexpectedBoxes_;
    QTimer boxWatch_;

    std::unique_ptr<ProgramDriver> user_;

    QWidget* input() const { return program_->inputWindow(); }
    QLineEdit* surname() const { return user_->surnameBox(); }
    QLineEdit* givenName() const { return user_->givenNameBox(); }
    void diagnose() const { user_->diagnose(); }
    void issue() const { user_->issueCard(); }
    void select(const char* group, int index) const { user_->select(group, index); }
    QStringList shownTexts() const { return user_->shownTexts(); }
    static void settle() { ProgramDriver::settle(); }

    // Chooses inputs that differ from one repetition to the next; returns them as a profile.
    kokoro::engine::Profile chooseInputs(int repetition) const {
        const QString name = QStringLiteral("奈々篠%1").arg(repetition);
        surname()->setText(name);
        const int gender = repetition % 3;
        const int leaning = (repetition / 3) % 5;
        const int temperament = (repetition / 15) % 5;
        select("性別", gender);
        select("何系", leaning);
        select("性格", temperament);
        return {name.toStdU16String(), givenName()->text().toStdU16String(),
                static_cast<kokoro::engine::Gender>(gender),
                static_cast<kokoro::engine::Leaning>(leaning),
                static_cast<kokoro::engine::Temperament>(temperament)};
    }

    // Diagnoses one set of inputs through 診断; the texts the result window must then show.
    QStringList diagnoseThroughButton(int repetition) {
        const kokoro::engine::Profile profile = chooseInputs(repetition);
        SequenceSource same = source_;
        diagnose();
        settle();
        return textsOf(kokoro::engine::Diagnose(profile, same));
    }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        testLog = qInstallMessageHandler(dropOffscreenRaiseMessage);
        QVERIFY(writePortraits(PortraitColours));
        connect(&boxWatch_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                unexpectedBoxes_ << box->text();
                box->close();
            }
        });
        boxWatch_.start(100);
    }
    void init() {
        QTest::failOnWarning(QRegularExpression(".*"));
        unexpectedBoxes_.clear();
        QVERIFY(startWithUser(source_, program_, user_));
    }
    void cleanup() {
        endWithUser(user_, program_);
        QCOMPARE(unexpectedBoxes_, QStringList());
    }

    // 10 000 diagnoses through 診断 refill the one result window with the latest texts.
    void tenThousandDiagnoses() {
        for (int repetition = 0; repetition < WarmUp; ++repetition) {
            diagnoseThroughButton(repetition);
        }
        QPointer<ResultWindow> result = program_->resultWindow();
        QVERIFY(result);
        const qint64 before = memoryInUse();
        constexpr int Diagnoses = 10000;
        for (int repetition = 0; repetition < Diagnoses; ++repetition) {
            const QStringList expected = diagnoseThroughButton(repetition);
            QCOMPARE(program_->resultWindow(), result.data());
            QCOMPARE(child<QLabel>(result, "本名")->text(), expected[0]);
            if (repetition % 500 == 0 || repetition == Diagnoses - 1) {
                QCOMPARE(shownTexts(), expected);
                QVERIFY(result->isVisible());
            }
        }
        const qint64 growth = memoryInUse() - before;
        qDebug("memory growth over %d diagnoses: %lld KiB", Diagnoses, growth / 1024);
        QVERIFY2(growth < AllowedGrowth,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
    }

    // 500 cards issued through IDカード発行, each after a new diagnosis and another gender.
    void fiveHundredCards() {
        for (int repetition = 0; repetition < WarmUp; ++repetition) {
            diagnoseThroughButton(repetition);
            issue();
            settle();
        }
        QPointer<IdCardWindow> card = program_->cardWindow();
        QVERIFY(card);
        const qint64 before = memoryInUse();
        constexpr int Cards = 500;
        for (int repetition = 0; repetition < Cards; ++repetition) {
            const QStringList expected = diagnoseThroughButton(repetition);
            issue();
            settle();
            QCOMPARE(program_->cardWindow(), card.data());
            QCOMPARE(cardLines(card), cardLinesFor(expected));
            QCOMPARE(child<QLabel>(card, "性別")->text(),
                     QString::fromUtf8(GenderTexts[repetition % 3]));
            if (repetition % 50 == 0 || repetition == Cards - 1) {
                const QImage face = child<QLabel>(card, "顔")->pixmap().toImage();
                QCOMPARE(face.pixel(10, 10), PortraitColours[repetition % 3]);
                QVERIFY(card->isVisible());
                QCOMPARE(shownTexts(), expected);
            }
        }
        const qint64 growth = memoryInUse() - before;
        qDebug("memory growth over %d cards: %lld KiB", Cards, growth / 1024);
        QVERIFY2(growth < AllowedGrowth,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
    }

    void reopened_data() {
        QTest::addColumn<bool>("card");
        QTest::newRow("result window") << false;
        QTest::newRow("ID card") << true;
    }
    // A window closed with its close box 500 times comes back new each time, with the latest
    // texts, and the windows left open keep theirs.
    void reopened() {
        QFETCH(bool, card);
        auto window = [this, card]() -> QWidget* {
            return card ? static_cast<QWidget*>(program_->cardWindow())
                        : static_cast<QWidget*>(program_->resultWindow());
        };
        auto reopenAndCheck = [&](int repetition) {
            const QStringList expected = diagnoseThroughButton(repetition);
            if (card) {
                issue();
                settle();
            }
            QVERIFY(window());
            QVERIFY(window()->isVisible());
            QCOMPARE(shownTexts(), expected);
            if (card) {
                QCOMPARE(cardLines(program_->cardWindow()), cardLinesFor(expected));
            }
        };
        auto closeAndCheck = [&] {
            QPointer<QWidget> closing = window();
            QVERIFY(closing->close());
            settle();
            QVERIFY(!closing);
            QVERIFY(!window());
            QVERIFY(input()->isVisible());
            QVERIFY(!program_->hasEnded());
        };
        auto cycle = [&](int repetition) {
            reopenAndCheck(repetition);
            if (!QTest::currentTestFailed()) {
                closeAndCheck();
            }
            return !QTest::currentTestFailed();
        };
        for (int repetition = 0; repetition < WarmUp; ++repetition) {
            QVERIFY(cycle(repetition));
        }
        const qint64 before = memoryInUse();
        constexpr int Reopenings = 500;
        for (int repetition = 0; repetition < Reopenings; ++repetition) {
            QVERIFY(cycle(repetition));
        }
        const qint64 growth = memoryInUse() - before;
        qDebug("memory growth over %d reopenings: %lld KiB", Reopenings, growth / 1024);
        QVERIFY2(growth < AllowedGrowth,
                 qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
        reopenAndCheck(Reopenings);
    }

    // Names of 1 MiB each, pasted into 姓 and 名, come out whole in every result text that
    // holds them, in the screen reader's names, in what Ctrl+C copies and on the card, and
    // events still run afterwards.
    void mebibyteNamesPasted() {
        const QString surnameText = mebibyteName("奈々篠ABCDEFG");
        const QString givenText = mebibyteName("権兵衛abcdefg");
        QCOMPARE(surnameText.toUtf8().size(), 1 << 20);
        QCOMPARE(givenText.toUtf8().size(), 1 << 20);
        for (const auto& [box, text] :
             {std::pair{surname(), surnameText}, std::pair{givenName(), givenText}}) {
            QGuiApplication::clipboard()->setText(text);
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box->text().size(), text.size());
            QVERIFY(box->text() == text);
        }

        bool timerFired = false;
        QTimer::singleShot(0, this, [&timerFired] { timerFired = true; });
        diagnose();
        QTRY_VERIFY(timerFired);

        ResultWindow* result = program_->resultWindow();
        QVERIFY(result);
        const QStringList shown = shownTexts();
        QVERIFY(shown[0] == surnameText + " " + givenText);
        for (int index = 1; index < shown.size(); ++index) {
            QVERIFY2(shown[index].contains(surnameText) || shown[index].contains(givenText),
                     ResultLabels[index]);
        }

        // Each result label keeps its whole text for a screen reader; a clipped one has it as
        // its description too, and a tooltip of a bounded head only.
        for (qsizetype row = 0; row < shown.size(); ++row) {
            auto* label = child<QLabel>(result, ResultLabels[row]);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
            QVERIFY2(accessible, ResultLabels[row]);
            QVERIFY2(accessible->text(QAccessible::Name) == shown[row], ResultLabels[row]);
            QVERIFY2(label->accessibleDescription() == shown[row], ResultLabels[row]);
            QVERIFY2(label->toolTip().size() < 6 * kokoro::toolkit::TooltipLength + 64,
                     ResultLabels[row]);
            QVERIFY2(label->toolTip().contains(shown[row].left(100)), ResultLabels[row]);
        }

        // Ctrl+C copies the five results whole, each after its caption.
        QStringList lines;
        for (qsizetype row = 0; row < shown.size(); ++row) {
            lines << child<QLabel>(result, ResultCaptions[row])->text() + shown[row];
        }
        result->activateWindow();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text() == lines.join(u'\n'));

        issue();
        IdCardWindow* card = program_->cardWindow();
        QVERIFY(card);
        const QStringList lineTexts = cardLinesFor(shown);
        QVERIFY(cardLines(card) == lineTexts);
        // A card line is read as its prefix's word and the whole text after the prefix.
        const QStringList spokenPrefixes = {"CodeName", "Name", "Nickname", "Skill", "Wise saying"};
        const QList<int> shownRows = {3, 0, 1, 2, 4};
        for (int line = 0; line < spokenPrefixes.size(); ++line) {
            const auto* label = child<QLabel>(card, CardLabels[line]);
            QVERIFY2(label->accessibleName() ==
                         spokenPrefixes[line] + u' ' + shown[shownRows[line]],
                     CardLabels[line]);
        }

        // The windows paint with the huge texts and the program still answers.
        QVERIFY(!result->grab().isNull());
        QVERIFY(!card->grab().isNull());
        bool answered = false;
        QTimer::singleShot(0, this, [&answered] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(result->isVisible());
        QVERIFY(card->isVisible());
        // The names are still whole in their boxes.
        QVERIFY(surname()->text() == surnameText);
        QVERIFY(givenName()->text() == givenText);
    }
};

QTEST_MAIN(WindowStressTest)
#include "tst_windows.moc"
