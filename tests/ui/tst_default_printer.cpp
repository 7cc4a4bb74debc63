// Tests of printing when the default printer is missing or stopped: a message, never silence.
#include "id_card_window.h"
#include "printing.h"
#include "window_test_support.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>

class DefaultPrinterTest : public QObject {
    Q_OBJECT

private:
    QString expectedReason_;

private slots:
    // The test runs in one of two settings, which its CTest entry names: against a CUPS
    // server that is not there, or with the stopped queue of scripts/printer-queue.sh as the
    // default printer. Each has its own reason for the user.
    void initTestCase() {
        kokoro::ui::setUpApplication();
        const QString setting = qEnvironmentVariable("KOKORO_PRINTER_SETTING");
        if (setting == QLatin1String("no server")) {
            expectedReason_ = QStringLiteral("既定のプリンタが設定されていません。");
        } else if (setting == QLatin1String("stopped queue")) {
            if (QPrinterInfo::printerInfo(QStringLiteral("KokoroStopped")).isNull()) {
                QSKIP("the stopped queue KokoroStopped is not set up (scripts/printer-queue.sh "
                      "makes it, as root)");
            }
            // "Paused" is CUPS's reason for a queue stopped without one of its own.
            expectedReason_ = QStringLiteral(
                "プリンタ「KokoroStopped」が停止しているか、エラーの状態です。\nPaused");
        } else {
            QFAIL("KOKORO_PRINTER_SETTING must say \"no server\" or \"stopped queue\"");
        }
    }

    void printingFails() {
        QWidget window;
        window.resize(100, 50);
        auto* print = new kokoro::ui::WindowPrint(&window, kokoro::ui::defaultPrinterJob);
        QSignalSpy finished(print, &kokoro::ui::WindowPrint::finished);
        print->start();
        QVERIFY(finished.wait(10000));
        const auto outcome = finished.first().first().value<kokoro::ui::Outcome>();
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.reason, expectedReason_);
    }

    // From the card: OK is answered, the user is told why nothing printed, and 印刷 is back.
    void cardTellsTheUser() {
        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QString report;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModalOpens([&](QWidget* question) {
            QTest::keyClick(question, Qt::Key_Return);
            whenModalOpens([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                report = box->text();
                icon = box->icon();
                box->close();
            });
        });
        QSignalSpy ended(&card, &kokoro::ui::IdCardWindow::printEnded);
        card.printCard();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QCOMPARE(report, QStringLiteral("IDカードを印刷できませんでした。\n") + expectedReason_);
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(child<QPushButton>(&card, "印刷")->isVisible());
    }
};

QTEST_MAIN(DefaultPrinterTest)
#include "tst_default_printer.moc"
