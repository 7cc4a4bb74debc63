// Tests of copying: the result window's five lines and the card's picture on the clipboard.
#include "card_picture_checks.h"
#include "program.h"
#include "program_driver.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <memory>

using kokoro::testing::ProgramDriver;
using kokoro::ui::IdCardWindow;
using kokoro::ui::Program;
using kokoro::ui::ResultWindow;

namespace {

// Drives the whole program from typed names to a copy key, then reads back what the clipboard
// holds. Each test row starts with a new program and an emptied clipboard, and goes through
// diagnose() to an active result window. The result window's copy is compared as text. The card's
// copy is read as an image and sampled by colour in the areas its labels and button take up on the
// screen, this blue marking the portrait.
constexpr QRgb ManPortrait = qRgb(0, 0, 200);

} // namespace

// Qt Test calls init() and cleanup() around every data row, so no row inherits windows or
// clipboard content from the one before.
class CopyTest : public QObject {
    Q_OBJECT

private:
    // Declared before program_, so it outlives the program that is started with it.
    ScriptedSource source_ = ScriptedSource::thenZeros();
    std::unique_ptr<Program> program_;

    QWidget* input() const { return program_->inputWindow(); }
    // A diagnosis as the user makes it: the names typed, then 診断.
    void diagnose(const QString& surname, const QString& givenName) {
        const ProgramDriver user(*program_);
        user.typeNames(surname, givenName);
        // Queued before the button press, so the diagnosis finds these values waiting and the
        // expected lines can be fixed texts.
        source_.push({0.0f, 0.0f, 0.5f, 0.0f});
        user.diagnose();
        QVERIFY(program_->resultWindow());
        // Key presses go to the focused control, so the window must be active before a test sends
        // any.
        QTRY_COMPARE(QApplication::activeWindow(), program_->resultWindow());
    }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        // All three portraits have one colour, so the card test need not know which of them is
        // shown.
        QVERIFY(writePortraits({ManPortrait, ManPortrait, ManPortrait}));
    }
    void init() {
        source_ = ScriptedSource::thenZeros();
        program_ = kokoro::testing::startedProgram(source_);
        QVERIFY(QTest::qWaitForWindowActive(input()));
        // Text left by an earlier row could otherwise pass for a fresh copy.
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        program_.reset();
        // Objects handed to deleteLater() are destroyed here, not during the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void resultLines_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("start names")
            << "奈々篠"
            << "権兵衛"
            << QStringList{"あなたの本名：奈々篠 権兵衛", "あなたのあだ名：デューク奈々篠",
                           "あなたの必殺技：ガンバ奈々篠アタック",
                           "あなたのｺｰﾄﾞﾈｰﾑ：ダッシュ奈々篠イカール 50",
                           "あなたの名言：奈々篠の上にも三年"};
        // Tags and an ampersand must come through literally, neither rendered nor taken as a
        // shortcut mark.
        QTest::newRow("markup stays plain text")
            << "<b>林</b>"
            << "&翔"
            << QStringList{"あなたの本名：<b>林</b> &翔", "あなたのあだ名：デューク<b>林</b>",
                           "あなたの必殺技：ガンバ<b>林</b>アタック",
                           "あなたのｺｰﾄﾞﾈｰﾑ：ダッシュ<b>林</b>イカール 50",
                           "あなたの名言：<b>林</b>の上にも三年"};
        // With both names empty, the first line still ends in the space that separates them.
        QTest::newRow("empty names")
            << ""
            << ""
            << QStringList{"あなたの本名： ", "あなたのあだ名：デューク",
                           "あなたの必殺技：ガンバアタック", "あなたのｺｰﾄﾞﾈｰﾑ：ダッシュイカール 50",
                           "あなたの名言：の上にも三年"};
    }
    // Ctrl+C on the result window puts its five rows on the clipboard, caption then text.
    void resultLines() {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QStringList, lines);
        diagnose(surname, givenName);
        pressOnFocus(Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        // split() keeps empty parts, so a stray line break would give a sixth element and fail the
        // comparison.
        QCOMPARE(copied.split(u'\n'), lines);
        QVERIFY(!copied.endsWith(u'\n'));
        QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());
        QVERIFY(!program_->hasEnded());
    }

    // Each of the platform's copy keys copies, whichever button has the focus; nothing else
    // happens: no button is pressed.
    void copyKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Ctrl+C is listed first and tested on every platform; the loop adds the platform's other
        // bindings without repeating it.
        QList<QKeyCombination> keys{QKeyCombination(Qt::ControlModifier, Qt::Key_C)};
        for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Copy)) {
            if (!keys.contains(binding[0])) {
                keys << binding[0];
            }
        }
        for (const char* focus : {"End", "カード発行"}) {
            for (const QKeyCombination& key : keys) {
                // Each key is paired with both buttons: three distinct keys would give six rows.
                QTest::addRow("%s on %s", qPrintable(QKeySequence(key).toString()), focus)
                    << focus << int(key.key()) << key.keyboardModifiers();
            }
        }
    }
    void copyKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        diagnose(QStringLiteral("奈々篠"), QStringLiteral("権兵衛"));
        ResultWindow* result = program_->resultWindow();
        result->findChild<QPushButton*>(focus)->setFocus();
        pressOnFocus(Qt::Key(key), modifiers);
        QCOMPARE(QApplication::clipboard()->text(), result->resultsText());
        // Two empty strings would also compare equal, so this shows that real lines were copied.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("あなたの本名：")));
        QVERIFY(!program_->hasEnded());
        QVERIFY(!program_->cardWindow());
    }

    // Ctrl+C on the card puts its picture on the clipboard: the black card as printed, with
    // its lines and portrait and without 印刷, at the size it has on the screen.
    void cardPicture() {
        diagnose(QStringLiteral("奈々篠"), QStringLiteral("権兵衛"));
        ProgramDriver(*program_).issueCard();
        IdCardWindow* card = program_->cardWindow();
        QVERIFY(card);
        QTRY_COMPARE(QApplication::activeWindow(), card);
        auto* print = child<QPushButton>(card, "印刷");
        QCOMPARE(QApplication::focusWidget(), print);
        pressOnFocus(Qt::Key_C, Qt::ControlModifier);

        const QImage picture = QApplication::clipboard()->image();
        // The picture is in device pixels: at a ratio of 2, a 300 by 200 card gives 600 by 400.
        QCOMPARE(picture.size(), card->size() * card->devicePixelRatio());
        const double scale = card->devicePixelRatio();
        QVERIFY(blackShare(picture, picture.rect()) > 0.5);
        // The last pixel is black only if the card's ground reaches the far corner.
        QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1), qRgb(0, 0, 0));
        QVERIFY(lightPixels(picture, scaledRect(child<QLabel>(card, "コードネーム")->geometry(),
                                                scale)) > 20);
        const QRect face = scaledRect(child<QLabel>(card, "顔")->geometry(), scale);
        // More than half the area must be portrait blue: over 4000 pixels for a 100 by 80 label.
        QVERIFY(pixelsNear(picture, face, ManPortrait) > face.width() * face.height() / 2);
        QCOMPARE(pixelsNear(picture, scaledRect(print->geometry(), scale), QColor(255, 255, 192)),
                 0);
        // The card on the screen is as it was.
        QVERIFY(print->isVisible());
        // Hiding a focused button moves the focus away, so visibility alone would not show that
        // the card is unchanged.
        QCOMPARE(QApplication::focusWidget(), print);
    }
};

QTEST_MAIN(CopyTest)
#include "tst_copy.moc"
