// Tests of Enter and Esc in the name boxes while an input method composes a conversion.
#include "input_window.h"
#include "window_test_support.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>

#include <memory>

using kokoro::ui::InputWindow;

namespace {

// The input method shows a text being converted, not yet part of the box's text.
void compose(QWidget* box, const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(box, &event);
}

// The input method ends the conversion: with a committed text, or with none when withdrawn.
void endComposition(QWidget* box, const QString& committed) {
    QInputMethodEvent event;
    event.setCommitString(committed);
    QApplication::sendEvent(box, &event);
}

} // namespace

class InputMethodTest : public QObject {
    Q_OBJECT

private:
    ShownInputWindow window_;

    QLineEdit* box(const QString& name) const { return window_->findChild<QLineEdit*>(name); }
    // Sends a key to whatever has the focus, as a keyboard would.
    static void press(int key) {
        pressOnFocus(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    void init() { QVERIFY(window_.open()); }
    void cleanup() { window_.reset(); }

    void enterConfirmsConversionOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("textAfter");
        for (const char* name : {"姓", "名"}) {
            const QString start = name == QStringLiteral("姓") ? "奈々篠" : "権兵衛";
            QTest::addRow("Enter commits in %s", name)
                << name << int(Qt::Key_Return) << "山田" << start + "山田";
            QTest::addRow("keypad Enter commits in %s", name)
                << name << int(Qt::Key_Enter) << "山田" << start + "山田";
            QTest::addRow("Enter, then withdrawn in %s", name)
                << name << int(Qt::Key_Return) << "" << start;
        }
    }
    // The Enter that confirms a conversion stays in the box; the next plain Enter, with
    // nothing being composed, presses 診断 as always.
    void enterConfirmsConversionOnly() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(QString, committed);
        QLineEdit* target = box(name);
        QVERIFY(target);
        target->setFocus();
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);

        compose(target, QStringLiteral("やまだ"));
        press(key);
        QCOMPARE(diagnosed.count(), 0);
        QCOMPARE(QApplication::focusWidget(), target);

        endComposition(target, committed);
        QTEST(target->text(), "textAfter");
        QCOMPARE(diagnosed.count(), 0);

        press(key);
        QCOMPARE(diagnosed.count(), 1);
        const auto diagnosis = diagnosed[0][0].value<kokoro::engine::Diagnosis>();
        QVERIFY(toQString(diagnosis.fullName).contains(target->text()));
    }

    // A composition that goes on after a part was committed still holds Enter back.
    void partCommittedCompositionStillHoldsEnter() {
        QLineEdit* surname = box("姓");
        surname->clear();
        surname->setFocus();
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);
        compose(surname, QStringLiteral("やまだたろう"));
        QInputMethodEvent partCommitted(QStringLiteral("たろう"), {});
        partCommitted.setCommitString(QStringLiteral("山田"));
        QApplication::sendEvent(surname, &partCommitted);
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 0);
        endComposition(surname, QStringLiteral("太郎"));
        QCOMPARE(surname->text(), QStringLiteral("山田太郎"));
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 1);
    }

    void escapeWithdrawsConversionOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("姓") << "姓";
        QTest::newRow("名") << "名";
    }
    // Esc while composing withdraws the conversion and leaves the program running; the
    // next Esc presses 終了.
    void escapeWithdrawsConversionOnly() {
        QFETCH(QString, name);
        QLineEdit* target = box(name);
        target->setFocus();
        QSignalSpy closing(window_.get(), &InputWindow::closing);
        compose(target, QStringLiteral("やまだ"));
        press(Qt::Key_Escape);
        QCOMPARE(closing.count(), 0);
        endComposition(target, QString());
        press(Qt::Key_Escape);
        QCOMPARE(closing.count(), 1);
    }

    // A shortcut bound to Enter does not take the Enter that confirms a conversion.
    void shortcutDoesNotTakeConfirmingEnter() {
        QShortcut shortcut(QKeySequence(Qt::Key_Return), window_.get());
        QSignalSpy activated(&shortcut, &QShortcut::activated);
        QLineEdit* surname = box("姓");
        surname->setFocus();
        compose(surname, QStringLiteral("やまだ"));
        press(Qt::Key_Return);
        QCOMPARE(activated.count(), 0);
        endComposition(surname, QStringLiteral("山田"));
        press(Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
    }

    // Moving to another control ends the composition, so Enter there presses 診断; a
    // composition in one box does not hold back Enter in the other.
    void compositionEndsWhenFocusMoves() {
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);
        box("姓")->setFocus();
        compose(box("姓"), QStringLiteral("やまだ"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box("名"));
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 1);
        box("姓")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 2);
    }

    // Switching to another window and back leaves the conversion to be finished.
    void compositionSurvivesWindowSwitch() {
        QLineEdit* surname = box("姓");
        surname->setFocus();
        compose(surname, QStringLiteral("やまだ"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(QApplication::focusWidget(), surname);
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 0);
        endComposition(surname, QStringLiteral("山田"));
        press(Qt::Key_Return);
        QCOMPARE(diagnosed.count(), 1);
    }
};

QTEST_MAIN(InputMethodTest)
#include "tst_input_method.moc"
