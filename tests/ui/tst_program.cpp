// Tests of the program's life: diagnoses into the result window, the card, errors and the end.
#include "program.h"
#include "program_driver.h"
#include "window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <limits>
#include <memory>

using kokoro::testing::ProgramDriver;
using kokoro::ui::IdCardWindow;
using kokoro::ui::Program;
using kokoro::ui::ResultWindow;

// Runs the whole program on a scripted random source and checks, as its user would see them, which
// windows exist and what they show. init makes the source, the program and the user driver anew
// and cleanup ends them, so no test meets another's windows or draw counts. Numbers pushed to the
// source are consumed by the diagnoses that follow, which fixes their texts beforehand. A closed
// window may live on until events are processed, so tests watch it through a QPointer and call
// settle before expecting null.
class ProgramTest : public QObject {
    Q_OBJECT

private:
    // The running program draws from this very object, which is why numbers pushed after the start
    // reach it. Declared before program_, so it is destroyed after it.
    ScriptedSource source_ = ScriptedSource::thenZeros();
    std::unique_ptr<Program> program_;

    // Declared last, so the driver is destroyed before the program it acts on.
    std::unique_ptr<ProgramDriver> user_;

    QWidget* input() const { return program_->inputWindow(); }
    void diagnose() const { user_->diagnose(); }
    QStringList shownTexts() const { return user_->shownTexts(); }
    static void settle() { ProgramDriver::settle(); }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        // The portraits of this test's folder are not there; the card says so and goes on.
        QTest::failOnWarning(QRegularExpression("^(?!kokoromitoosu: cannot read the portrait)"));
    }
    void init() {
        // Must come before the start: it drops unused numbers and sets draws() back to zero, and
        // tests compare draws() with absolute counts such as 4 and 8.
        source_ = ScriptedSource::thenZeros();
        // When init fails, QtTest skips the test function, so the tests may use program_ and user_
        // without checking them.
        QVERIFY(startWithUser(source_, program_, user_));
    }
    void cleanup() { endWithUser(user_, program_); }

    void startShowsOnlyTheInputWindow() {
        QVERIFY(input()->isVisible());
        // The accessors give null until a window has been made, so this asks for more than a
        // hidden window.
        QVERIFY(!program_->resultWindow());
        QVERIFY(!program_->cardWindow());
    }

    // The opening inputs with the numbers 0, 0, 0.5, 0; the fifth number waits for the next.
    void scriptedDiagnosisLandsInLabelsInOrder() {
        // The first four numbers serve the first diagnosis and the other four the second, so
        // draws() reads 4 and then 8. The second begins with 0.5 where the first began with 0, and
        // the nickname changes from デューク奈々篠 to パパイヤ奈々篠.
        source_.push({0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f});
        diagnose();
        ResultWindow* result = program_->resultWindow();
        QVERIFY(result);
        QVERIFY(result->isVisible());
        QCOMPARE(shownTexts(),
                 (QStringList{"奈々篠 権兵衛", "デューク奈々篠", "ガンバ奈々篠アタック",
                              "ダッシュ奈々篠イカール 50", "奈々篠の上にも三年"}));
        QCOMPARE(source_.draws(), std::size_t(4));
        // Activation arrives through the event loop, so this retries. The focus widget belongs to
        // the active window and can be compared only afterwards.
        QTRY_COMPARE(QApplication::activeWindow(), result);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(result, "End"));

        diagnose();
        QCOMPARE(program_->resultWindow(), result);
        QCOMPARE(shownTexts()[1], QStringLiteral("パパイヤ奈々篠"));
        QCOMPARE(source_.draws(), std::size_t(8));
    }

    // Enter in the input window diagnoses at once with the start inputs.
    void enterAtStartDiagnoses() {
        // The key goes to whatever has the focus after the start, so this also requires a start
        // focus from which Enter diagnoses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(program_->resultWindow());
        QCOMPARE(shownTexts()[0], QStringLiteral("奈々篠 権兵衛"));
    }

    // The one result window is refilled in place and keeps where the user put it.
    void refillInPlaceKeepsPosition() {
        diagnose();
        ResultWindow* result = program_->resultWindow();
        result->move(321, 234);
        // Read back instead of assumed, since a platform may adjust the place asked for.
        const QPoint moved = result->pos();
        user_->typeNames("", "");
        // Takes the activation from the result window, so that the last check proves that a
        // diagnosis brings it to the front again.
        input()->activateWindow();
        diagnose();
        QCOMPARE(program_->resultWindow(), result);
        QCOMPARE(result->pos(), moved);
        // With both names empty, only the space between surname and given name is left.
        QCOMPARE(shownTexts()[0], QStringLiteral(" "));
        QTRY_COMPARE(QApplication::activeWindow(), result);
    }

    void resultWindowComesBackNewAfterClose() {
        diagnose();
        QPointer<ResultWindow> first = program_->resultWindow();
        first->close();
        settle();
        QVERIFY(!first);
        QVERIFY(!program_->resultWindow());
        QVERIFY(input()->isVisible());
        // Closing the result window leaves the program running, whereas closing the input window
        // ends it, as the "close box" rows of ends() show.
        QVERIFY(!program_->hasEnded());
        diagnose();
        QVERIFY(program_->resultWindow());
        QVERIFY(program_->resultWindow()->isVisible());
    }

    // Four ways, each without and with a card, give eight rows. Without one, the card pointer in
    // ends() is null from the start and its checks hold at once.
    void ends_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("withCard");
        for (const char* way : {"終了", "Esc", "close box", "End"}) {
            QTest::addRow("%s", way) << way << false;
            QTest::addRow("%s with the card open", way) << way << true;
        }
    }
    // Every way of ending closes every window at once.
    void ends() {
        QFETCH(QString, way);
        QFETCH(bool, withCard);
        QSignalSpy ended(program_.get(), &Program::ended);
        diagnose();
        if (withCard) {
            program_->issueCard();
        }
        QPointer<ResultWindow> result = program_->resultWindow();
        QPointer<IdCardWindow> card = program_->cardWindow();
        if (way == "終了") {
            child<QPushButton>(input(), "終了")->click();
        } else if (way == "Esc") {
            // Esc is typed into a name box, so it has to get past the line edit to end the
            // program.
            child<QLineEdit>(input(), "名")->setFocus();
            QTest::keyClick(child<QLineEdit>(input(), "名"), Qt::Key_Escape);
        } else if (way == "close box") {
            input()->close();
        } else {
            child<QPushButton>(result, "End")->click();
        }
        // Checked before any events are processed: the end must be complete when the click, key or
        // close returns, and be signalled once however many windows close.
        QCOMPARE(ended.count(), 1);
        QVERIFY(program_->hasEnded());
        QVERIFY(!input()->isVisible());
        // Right after the end a window may be deleted or merely hidden; after settle() it must be
        // deleted.
        QVERIFY(!result || !result->isVisible());
        QVERIFY(!card || !card->isVisible());
        settle();
        QVERIFY(!result);
        QVERIFY(!card);
    }

    // The card takes what the result window shows and the gender selected at the issue.
    void cardTakesShownTextsAndGenderAtIssue() {
        source_.push({0.0f, 0.0f, 0.5f, 0.0f});
        diagnose();
        // Gender and surname both change after the diagnosis, with different effect: the gender is
        // read at the issue, so the card says OKAMA, while the surname 林 would need another
        // diagnosis and the card keeps 奈々篠 権兵衛.
        user_->select("性別", 1);
        user_->surnameBox()->setText("林");
        user_->issueCard();
        IdCardWindow* card = program_->cardWindow();
        QVERIFY(card);
        QVERIFY(card->isVisible());
        QCOMPARE(child<QLabel>(card, "性別")->text(), QStringLiteral("OKAMA"));
        QCOMPARE(child<QLabel>(card, "名前")->text(), QStringLiteral("●Name：奈々篠 権兵衛"));
        QCOMPARE(child<QLabel>(card, "コードネーム")->text(),
                 QStringLiteral("CodeName：ダッシュ奈々篠イカール 50"));
        QTRY_COMPARE(QApplication::activeWindow(), card);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(card, "印刷"));
    }

    // Nothing but the next issue changes the card: not a diagnosis, a gender, or a closed result.
    void cardChangesOnlyOnIssue() {
        diagnose();
        program_->issueCard();
        IdCardWindow* card = program_->cardWindow();
        const QString name = child<QLabel>(card, "名前")->text();
        const QString nickname = child<QLabel>(card, "ニックネーム")->text();
        user_->givenNameBox()->setText("翔");
        user_->select("性別", 2);
        // Unlike the zeros of the first diagnosis, these numbers give another nickname, so a card
        // that followed the result window would be noticed.
        source_.push({0.5f, 0.5f, 0.5f, 0.5f});
        diagnose();
        QCOMPARE(child<QLabel>(card, "名前")->text(), name);
        QCOMPARE(child<QLabel>(card, "ニックネーム")->text(), nickname);
        QCOMPARE(child<QLabel>(card, "性別")->text(), QStringLiteral("MAN"));

        program_->issueCard();
        QCOMPARE(program_->cardWindow(), card);
        QCOMPARE(child<QLabel>(card, "名前")->text(), QStringLiteral("●Name：奈々篠 翔"));
        // The first issue found the starting gender, MAN; choice 2 reaches the card only with this
        // second issue.
        QCOMPARE(child<QLabel>(card, "性別")->text(), QStringLiteral("WOMAN"));

        program_->resultWindow()->close();
        settle();
        QCOMPARE(program_->cardWindow(), card);
        QVERIFY(card->isVisible());
        QCOMPARE(child<QLabel>(card, "名前")->text(), QStringLiteral("●Name：奈々篠 翔"));
    }

    void cardComesBackNewAfterClose() {
        diagnose();
        program_->issueCard();
        QPointer<IdCardWindow> first = program_->cardWindow();
        first->close();
        settle();
        QVERIFY(!first);
        QVERIFY(!program_->hasEnded());
        QVERIFY(program_->resultWindow()->isVisible());
        program_->issueCard();
        QVERIFY(program_->cardWindow());
        QVERIFY(program_->cardWindow()->isVisible());
    }

    // Every card prints through the program's print jobs, the one made anew after its close
    // box too: 印刷, then OK, starts one job, and the card learns its end.
    void cardsPrintThroughTheProgramsJobs() {
        kokoro::testing::FakePrinter printer;
        // Set once, before any card exists, so the second card must get the same maker without
        // being told again.
        program_->setCardPrintJobMaker(printer.jobs());
        diagnose();
        for (int card = 0; card < 2; ++card) {
            user_->issueCard();
            QPointer<IdCardWindow> shown = program_->cardWindow();
            QVERIFY(shown);
            QSignalSpy ended(shown, &IdCardWindow::printEnded);
            // Arranged before the click, because the modal question holds click() until it is
            // answered.
            whenModalOpens([](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
            child<QPushButton>(shown, "印刷")->click();
            // made() counts over both rounds: 1 job after the first card, 2 after the second.
            QCOMPARE(printer.made().size(), card + 1);
            QTRY_COMPARE(ended.count(), 1);
            QCOMPARE(ended.first().first().toBool(), true);
            shown->close();
            settle();
            QVERIFY(!shown);
        }
    }

    // A diagnosis that fails is reported in a box; nothing is shown and the program goes on.
    void failedDiagnosisIsReported() {
        // NaN fails every comparison, so it cannot pass as a number from 0 to below 1. The
        // diagnosis stops at this first number, hence the single draw below.
        source_.push({std::numeric_limits<float>::quiet_NaN()});
        QString report;
        QString title;
        const QPointer<QTimer> watch = whenModalOpens([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            QVERIFY(message);
            report = message->text();
            title = message->windowTitle();
            box->close();
        });
        diagnose();
        // Had no box opened, the timer would still be waiting with references to this function's
        // locals. If it is already gone, the QPointer is null and the delete does nothing.
        delete watch.data();
        // The box tells what was stopped, and the error in its own words.
        QCOMPARE(report, QStringLiteral("エラーが起きたため、この操作を中止しました。\n"
                                        "The random source gave nan, which is not a number at "
                                        "least 0 and below 1"));
        QCOMPARE(title, QStringLiteral("ココロミトオス"));
        QVERIFY(!program_->resultWindow());
        QVERIFY(!program_->hasEnded());
        QCOMPARE(source_.draws(), std::size_t(1));
        // The script is used up and zeros follow, so the same program must now succeed.
        diagnose();
        QVERIFY(program_->resultWindow());
    }
};

QTEST_MAIN(ProgramTest)
#include "tst_program.moc"
