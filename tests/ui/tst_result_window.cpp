// Tests of the result window: its controls against the design, its texts and its keys.
#include "fonts.h"
#include "result_window.h"
#include "window_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using kokoro::engine::Diagnosis;
using kokoro::ui::ResultWindow;

namespace {

// Checks the result window alone, without the program around it: its frame, its labels and buttons
// against tables of expected values, the texts it shows for a diagnosis, and its keys. QtTest
// calls init and cleanup around every test function and every data row, so each starts with a new
// window, and neither texts nor focus carry over. A function ending in _data fills the table for
// the function of the same name, which finds the control by its object name and compares it with
// the row. Key presses are judged by the window's two request signals, counted by spies.
const QString EndCaption =
    QStringLiteral("★これで終わり★　　★これで終わり★　　★これで終わり★　　★これで終わり★　　"
                   "★これで終わり★　　★これで終わり★");

} // namespace

// The window is left hidden by init; tests that depend on focus show it and wait until it is
// active.
class ResultWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ResultWindow> window_;

    QLabel* label(const char* name) const { return child<QLabel>(window_.get(), name); }

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }
    void init() {
        window_ = std::make_unique<ResultWindow>();
        // The unique_ptr owns the window. If closing deleted it as well, cleanup would delete it a
        // second time.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void cleanup() { window_.reset(); }

    void window() {
        QCOMPARE(window_->objectName(), QStringLiteral("frm診断結果"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("診断結果"));
        QCOMPARE(window_->size(), QSize(481, 195));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window_->palette().color(QPalette::Window), QColor(64, 0, 0));
        QCOMPARE(window_->palette().color(QPalette::WindowText), QColor(224, 224, 224));
        QVERIFY(!window_->windowIcon().isNull());
        // availableSizes() lists the images the icon really holds, so both sizes must be supplied
        // and not scaled from one another.
        QVERIFY(window_->windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(window_->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // The close box discards the window (the others keep their windows open to look at them);
    // its next use makes it anew from its design.
    void closingDiscardsTheWindow() {
        // Made here because init switches deletion on close off for window_. The QPointer turns
        // null once the window is deleted, so it can be asked without touching freed memory.
        const QPointer<ResultWindow> window = new ResultWindow;
        window->show();
        QVERIFY(window->close());
        // Deletion on close is deferred to the event loop, so the check has to process events and
        // retry.
        QTRY_VERIFY(window.isNull());
    }

    void labels_data() {
        // The columns must exist before the first row, and each row must stream its values in
        // their order and types.
        addLabelColumns();
        // The rows expect the family that installedFamily returns for this name, not the literal
        // itself.
        const QString mincho = kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝"));
        const QColor white(255, 255, 255);
        QTest::newRow("Label5") << "Label5"
                                << "あなたの名言：" << pixelsOf(120, 2280, 1935, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("Label4") << "Label4"
                                << "あなたのｺｰﾄﾞﾈｰﾑ：" << pixelsOf(120, 1920, 2535, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("Label3") << "Label3"
                                << "あなたの必殺技：" << pixelsOf(120, 1560, 2175, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("Label2") << "Label2"
                                << "あなたのあだ名：" << pixelsOf(120, 1200, 2160, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("Label1") << "Label1"
                                << "あなたの本名：" << pixelsOf(120, 840, 1935, 375) << mincho
                                << 14.25 << true << false << white;
        // This row and the four after it expect sample results: labels() never presents a
        // diagnosis, so these are the texts a new window starts with.
        QTest::newRow("名言") << "名言"
                              << "奈々篠の上にも三年" << pixelsOf(1920, 2280, 4935, 375) << mincho
                              << 14.25 << true << false << white;
        QTest::newRow("コードネーム") << "コードネーム"
                                      << "ダッシュ奈々篠イカール" << pixelsOf(2520, 1920, 4695, 375)
                                      << mincho << 14.25 << true << false << white;
        QTest::newRow("必殺技") << "必殺技"
                                << "怒りの権兵衛パンチ" << pixelsOf(2280, 1560, 4935, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("あだ名") << "あだ名"
                                << "デューク奈々篠" << pixelsOf(2160, 1200, 5055, 375) << mincho
                                << 14.25 << true << false << white;
        QTest::newRow("本名") << "本名"
                              << "奈々篠 権兵衛" << pixelsOf(1920, 840, 5295, 375) << mincho
                              << 14.25 << true << false << white;
        QTest::newRow("タイトル") << "タイトル"
                                  << "★診断結果★" << pixelsOf(0, 0, 7215, 735) << mincho << 36.0
                                  << true << true << white;
    }
    void labels() {
        checkLabel(window_.get());
        // A failed check inside checkLabel returns only from checkLabel. Without this test, the
        // line below could use a label that was not found.
        if (QTest::currentTestFailed()) {
            return;
        }
        QFETCH(QString, name);
        // Without a filled background of its own, a label lets the window's dark colour show
        // through.
        QVERIFY(!window_->findChild<QLabel*>(name)->autoFillBackground());
    }

    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("background");
        QTest::newRow("カード発行")
            << "カード発行"
            << "IDカード発行" << pixelsOf(0, 0, 1455, 375)
            << kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝")) << 9.75 << true
            << QColor(255, 255, 192);
        QTest::newRow("End") << "End" << EndCaption << pixelsOf(120, 2640, 6975, 255)
                             << kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐゴシック"))
                             << 6.0 << false << QColor(255, 192, 255);
    }
    // QTEST compares a value with the named column of the current row, so the strings here must
    // match the column names above.
    void buttons() {
        QFETCH(QString, name);
        auto* button = window_->findChild<QPushButton*>(name);
        QVERIFY(button);
        QTEST(button->text(), "caption");
        QTEST(button->geometry(), "geometry");
        QTEST(button->font().family(), "family");
        QTEST(button->font().pointSizeF(), "points");
        QTEST(button->font().bold(), "bold");
        QTEST(button->palette().color(QPalette::Button), "background");
        // In a dialog, a default button may answer Enter while the focus is elsewhere. Here Enter
        // belongs to the focused button, as keys() checks.
        QVERIFY(!button->isDefault());
    }

    // The card button lies over the title's corner, so it was made after it.
    void cardButtonInFrontOfTitle() {
        // children() lists siblings from back to front, normally in the order they were made. Both
        // controls start at 0, 0, so in the reverse order the wide title would cover the button
        // and take its clicks.
        const QObjectList children = window_->children();
        QVERIFY(children.indexOf(label("タイトル")) <
                children.indexOf(child<QPushButton>(window_.get(), "カード発行")));
    }

    void presentWritesEachLabel_data() {
        QTest::addColumn<Diagnosis>("diagnosis");
        QTest::newRow("five texts")
            << Diagnosis{u"奈々篠 権兵衛", u"デューク奈々篠", u"ガンバ奈々篠アタック",
                         u"ダッシュ奈々篠イカール 50", u"奈々篠の上にも三年"};
        // An empty diagnosis must blank the labels, which would otherwise go on showing their
        // starting texts.
        QTest::newRow("all empty") << Diagnosis{};
        // Escaping, stripping tags or doubling ampersands on the way to a label would alter these:
        // "&&" has to come back as "&&", not as "&" or "&&&&".
        QTest::newRow("markup and mnemonics")
            << Diagnosis{u"<b>x</b> A&B", u"&&", u"<i>", u"&lt;", u"<a href='x'>y</a>"};
        // These characters take surrogate pairs in UTF-16; 👍🏽 alone is two code points in four
        // units, so counting units as characters could cut one apart.
        QTest::newRow("emoji") << Diagnosis{u"😀 👍🏽", u"デューク😀", u"😀パンチ",
                                            u"ダッシュ😀 1.5", u"😀の祭り"};
        QTest::newRow("100000 characters")
            << Diagnosis{std::u16string(100000, u'長'), u"x", u"", u" ", u"\t"};
    }
    // Every label shows its text exactly as given, without markup or mnemonics.
    void presentWritesEachLabel() {
        QFETCH(Diagnosis, diagnosis);
        window_->presentDiagnosis(diagnosis);
        QCOMPARE(label("本名")->text(), toQString(diagnosis.fullName));
        QCOMPARE(label("あだ名")->text(), toQString(diagnosis.nickname));
        QCOMPARE(label("必殺技")->text(), toQString(diagnosis.specialMove));
        QCOMPARE(label("コードネーム")->text(), toQString(diagnosis.codeName));
        QCOMPARE(label("名言")->text(), toQString(diagnosis.saying));
        // The window must also hand back the whole diagnosis unchanged, the 100000 characters
        // included, and not just display it.
        QVERIFY(window_->shownDiagnosis() == diagnosis);
    }

    // A text too wide for its label keeps a tooltip with the whole text, escaped.
    void clippedTextHasTooltip() {
        // A full-width character at 14.25 points is about 19 pixels wide at 96 dpi, so 60 of them
        // need some 1140 pixels, while the whole window has 481.
        const std::u16string longName = u"<b>" + std::u16string(60, u'長') + u"</b>";
        window_->presentDiagnosis({longName, u"短い", {}, {}, {}});
        const QString tip = label("本名")->toolTip();
        QVERIFY(tip.contains(QString(60, QChar(u'長'))));
        // Qt renders a tooltip that looks like rich text as markup, so an unescaped <b> would
        // vanish from the name.
        QVERIFY(tip.contains("&lt;b&gt;"));
        QVERIFY(label("あだ名")->toolTip().isEmpty());
        // The same label is filled again, so a text that fits must also remove the tooltip left by
        // the long one.
        window_->presentDiagnosis({u"短い", {}, {}, {}, {}});
        QVERIFY(label("本名")->toolTip().isEmpty());
    }

    void startFocusOnEnd() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window_.get(), "End"));
        // Tab goes from End to the card button and back to End, so these two are the only stops.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window_.get(), "カード発行"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window_.get(), "End"));
    }

    // Each row gives the focused button, the key and how often endRequested and cardRequested must
    // come. Keys are stored as int to match the column type and are cast back in keys().
    void keys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("ends");
        QTest::addColumn<int>("cards");
        QTest::newRow("Enter on End") << "End" << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Space on End") << "End" << int(Qt::Key_Space) << 1 << 0;
        QTest::newRow("Esc on End") << "End" << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("Enter on card") << "カード発行" << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("Space on card") << "カード発行" << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Esc on card") << "カード発行" << int(Qt::Key_Escape) << 0 << 0;
    }
    // Enter and Space press the focused button; Esc does nothing, there is no cancel button.
    void keys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QSignalSpy ends(window_.get(), &ResultWindow::endRequested);
        QSignalSpy cards(window_.get(), &ResultWindow::cardRequested);
        auto* button = window_->findChild<QPushButton*>(focus);
        // A shown window starts with the focus on End, so the card rows need it moved.
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        // QTEST needs the same type as the column, hence the cast of the count to int.
        QTEST(int(ends.count()), "ends");
        QTEST(int(cards.count()), "cards");
        // The window only asks: with nothing connected to act on endRequested, it stays open even
        // after Enter on End. It also stays on Esc, which would close a plain QDialog.
        QVERIFY(window_->isVisible());
    }
};

QTEST_MAIN(ResultWindowTest)
#include "tst_result_window.moc"
