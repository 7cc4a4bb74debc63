// What printing decides from CUPS's answers: the paper, the card's way round on it, a job's end.
#include "print_policy.h"

#include <QTest>

#include <optional>

using kokoro::platform::PrintFailure;

// Checks the choice of paper, the way round a document goes on it, and what a print job's state
// means for the user. Each test feeds plain values from a table to the policy functions, so no
// printer or print queue takes part. Optional values carry the cases where something is not known
// or not decided, and the declarations here let Qt Test hold such types in its columns. They stand
// outside any namespace, as the macro requires, and ahead of the tables that use them.
Q_DECLARE_METATYPE(std::optional<QSizeF>)
Q_DECLARE_METATYPE(std::optional<QPageLayout::Orientation>)
Q_DECLARE_METATYPE(std::optional<PrintFailure>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The card as printed: 97.1 by 32.3 mm.
const QSizeF Card(97.1, 32.3);

// IPP's job-state and printer-state values, as CUPS sends them.
enum : int {
    Pending = 3,
    Held = 4,
    Processing = 5,
    JobStopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9,
};
// These numbers overlap the job states: 3 is Pending for a job but Idle for a printer, and 5 is
// Processing or PrinterStopped. What a number means depends on which argument it is passed as.
enum : int { Idle = 3, Printing = 4, PrinterStopped = 5 };

} // namespace

class PrintPolicyTest : public QObject {
    Q_OBJECT

private slots:
    void paper_data() {
        QTest::addColumn<std::optional<QSizeF>>("chosen");
        QTest::addColumn<std::optional<QSizeF>>("printerDefault");
        QTest::addColumn<QSizeF>("paper");
        const QSizeF a5(148, 210);
        const QSizeF hagaki(100, 148);
        QTest::newRow("the user's choice first")
            << std::optional(a5) << std::optional(hagaki) << a5;
        QTest::newRow("else the printer's own")
            << std::optional<QSizeF>() << std::optional(hagaki) << hagaki;
        QTest::newRow("neither: A4")
            << std::optional<QSizeF>() << std::optional<QSizeF>() << QSizeF(210, 297);
        // A default QSizeF is -1 by -1, yet the optional holds it, so it counts as a choice made.
        // The result is A4 and not the printer's hagaki, which is used only when there is no
        // choice at all.
        QTest::newRow("a paper of no size: A4")
            << std::optional(QSizeF()) << std::optional(hagaki) << QSizeF(210, 297);
        // The size must not snap to a standard paper near it, nor have its sides swapped because
        // it is wider than high.
        QTest::newRow("a size of no name, kept exactly")
            << std::optional<QSizeF>() << std::optional(QSizeF(110, 60)) << QSizeF(110, 60);
    }
    void paper() {
        QFETCH(std::optional<QSizeF>, chosen);
        QFETCH(std::optional<QSizeF>, printerDefault);
        QFETCH(QSizeF, paper);
        const QSizeF got =
            kokoro::platform::paperFor(chosen, printerDefault).size(QPageSize::Millimeter);
        // Half a millimetre leaves room for rounding between units. The papers in the table differ
        // by far more, so a wrong choice still fails.
        QVERIFY2(qAbs(got.width() - paper.width()) < 0.5 &&
                     qAbs(got.height() - paper.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    // The card at its true size with a 10 mm margin on every side: 117.1 by 52.3 mm.
    void orientation_data() {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QSizeF>("document");
        QTest::addColumn<std::optional<QPageLayout::Orientation>>("orientation");
        const auto upright = std::optional(QPageLayout::Portrait);
        const auto turned = std::optional(QPageLayout::Landscape);
        const std::optional<QPageLayout::Orientation> none;
        // The card would fit A4 turned as well, since 297 >= 117.1 and 210 >= 52.3, so this row
        // also shows that upright wins when both ways fit.
        QTest::newRow("A4: upright") << QSizeF(210, 297) << Card << upright;
        QTest::newRow("A7: too small either way") << QSizeF(74, 105) << Card << none;
        // Upright needs 117.1 mm of width and there are 100. Turned, the long side runs along the
        // 148 mm and 52.3 fits in the 100.
        QTest::newRow("hagaki: turned") << QSizeF(100, 148) << Card << turned;
        // 97.1 + 10 = 107.1 would fit in 110, but 97.1 + 20 = 117.1 does not, so counting the
        // margin once would wrongly pass this paper.
        QTest::newRow("room for one margin, not two") << QSizeF(110, 60) << Card << none;
        QTest::newRow("turned, room for one margin, not two") << QSizeF(60, 110) << Card << none;
        QTest::newRow("just room for both margins") << QSizeF(117.1, 52.3) << Card << upright;
        // This row and the next enclose the tolerance: 0.01 mm short still fits, 0.1 mm short does
        // not.
        QTest::newRow("a hundredth short: rounding") << QSizeF(117.09, 52.29) << Card << upright;
        QTest::newRow("a tenth short") << QSizeF(117.0, 52.3) << Card << none;
        QTest::newRow("just room turned") << QSizeF(52.3, 117.1) << Card << turned;
        // The paper is the A7 that refuses the card above; with no document size to fit, the
        // answer is upright and not none.
        QTest::newRow("a document of no size: upright") << QSizeF(74, 105) << QSizeF() << upright;
    }
    void orientation() {
        QFETCH(QSizeF, paper);
        QFETCH(QSizeF, document);
        QFETCH(std::optional<QPageLayout::Orientation>, orientation);
        QCOMPARE(kokoro::platform::orientationOnPaper(paper, document), orientation);
    }

    void jobOutcome_data() {
        QTest::addColumn<int>("jobState");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<std::optional<int>>("printerState");
        QTest::addColumn<std::optional<PrintFailure>>("outcome");
        QTest::addColumn<bool>("final");
        // An empty outcome means there is nothing to report yet. It differs from
        // PrintFailure::None, which says that the job has printed.
        const std::optional<PrintFailure> going;
        const std::optional<int> unknown;
        QTest::newRow("completed: printed")
            << int(Completed) << QStringList{"job-completed-successfully"}
            << std::optional(int(Idle)) << std::optional(PrintFailure::None) << true;
        QTest::newRow("completed, printer not known") << int(Completed) << QStringList{} << unknown
                                                      << std::optional(PrintFailure::None) << true;
        QTest::newRow("aborted") << int(Aborted) << QStringList{"aborted-by-system"}
                                 << std::optional(int(Idle)) << std::optional(PrintFailure::Aborted)
                                 << true;
        QTest::newRow("cancelled")
            << int(Canceled) << QStringList{"job-canceled-by-user"} << std::optional(int(Idle))
            << std::optional(PrintFailure::Cancelled) << true;
        // An outcome is not always the end: a stopped job is reported, but its state is not final.
        // In this table only Completed, Canceled and Aborted are.
        QTest::newRow("job stopped") << int(JobStopped) << QStringList{} << unknown
                                     << std::optional(PrintFailure::PrinterStopped) << false;
        QTest::newRow("held") << int(Held) << QStringList{"job-hold-until-specified"} << unknown
                              << std::optional(PrintFailure::Held) << false;
        // The same state as the row above; the reason alone turns Held into NeedsSignIn.
        QTest::newRow("held for a sign-in")
            << int(Held) << QStringList{"cups-held-for-authentication"} << unknown
            << std::optional(PrintFailure::NeedsSignIn) << false;
        QTest::newRow("pending on an idle printer")
            << int(Pending) << QStringList{"none"} << std::optional(int(Idle)) << going << false;
        QTest::newRow("printing") << int(Processing) << QStringList{"job-printing"}
                                  << std::optional(int(Printing)) << going << false;
        QTest::newRow("pending, printer not known")
            << int(Pending) << QStringList{"none"} << unknown << going << false;
        // Differs from the pending job on an idle printer only in the printer's state, which is
        // enough to report the stop.
        QTest::newRow("pending on a stopped printer")
            << int(Pending) << QStringList{"none"} << std::optional(int(PrinterStopped))
            << std::optional(PrintFailure::PrinterStopped) << false;
        // Here the printer's state is not known, so the job's own reason has to reveal the stop.
        QTest::newRow("pending, the job says the printer stopped")
            << int(Pending) << QStringList{"printer-stopped"} << unknown
            << std::optional(PrintFailure::PrinterStopped) << false;
        QTest::newRow("printing when the printer stopped")
            << int(Processing) << QStringList{"job-printing"} << std::optional(int(PrinterStopped))
            << std::optional(PrintFailure::PrinterStopped) << false;
        // 42 is none of the job states above. It gives no outcome and is not final, so an
        // unexpected value does not pass for a failure or an end.
        QTest::newRow("a state unknown here waits")
            << 42 << QStringList{} << std::optional(int(Idle)) << going << false;
    }
    void jobOutcome() {
        QFETCH(int, jobState);
        QFETCH(QStringList, reasons);
        QFETCH(std::optional<int>, printerState);
        QFETCH(std::optional<PrintFailure>, outcome);
        QFETCH(bool, final);
        QCOMPARE(kokoro::platform::jobOutcome(jobState, reasons, printerState), outcome);
        // Finality is judged from the job's state alone; reasons and printer state have no part in
        // it.
        QCOMPARE(kokoro::platform::jobStateIsFinal(jobState), final);
    }
};

// Runs on a QCoreApplication, so the test needs no display; the page sizes and layouts used here
// are plain values.
QTEST_GUILESS_MAIN(PrintPolicyTest)
#include "tst_print_policy.moc"
