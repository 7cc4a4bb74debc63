// Tests of the name box with texts too long to lay out whole: its shown piece scrolls with the
// cursor over every kind of character, and always comes back.
#include "hang_watch.h"
#include "name_box.h"
#include "window_test_support.h"

#include <QKeyEvent>
#include <QTextBoundaryFinder>

#include <chrono>
#include <limits>

using kokoro::testing::HangWatch;
using kokoro::toolkit::NameBox;

namespace {

// Far more than any answer takes on a loaded machine; only a hang comes near it.
constexpr std::chrono::seconds HangLimit{120};

// A text of exactly this many UTF-16 units, the piece repeated and cut short.
QString repeatedTo(const QString& piece, qsizetype length) {
    return piece.repeated(length / piece.size() + 1).left(length);
}

} // namespace

class NameBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    // From the end of the text (where a paste leaves the cursor), Left and then Right step the
    // cursor over several shown pieces, one whole character at a time: each step must show the
    // cursor inside the box, whichever character stands at the left edge then, and that edge
    // must fall between whole characters, never inside a surrogate pair, between a base and
    // its marks or inside an emoji sequence. A character outside the BMP at a piece's first
    // position used to keep the piece from moving on.
    void cursorStaysShownOverLongText_data() {
        QTest::addColumn<QString>("text");
        const qsizetype length = NameBox::LongTextLength + 34464; // 100 000
        QTest::newRow("kana, kanji and letters") << repeatedTo("奈々篠ナナシノabcABC123", length);
        QTest::newRow("an emoji among them") << repeatedTo("奈々篠ナナシノabcABC123😀", length);
        QTest::newRow("emoji alone") << repeatedTo("😀", length);
        QTest::newRow("emoji alone, cut inside a pair") << repeatedTo("😀", length + 1);
        QTest::newRow("a kanji beyond the BMP") << repeatedTo("𠮷", length);
        QTest::newRow("combining marks") << repeatedTo("か\u3099e\u0301\u0323", length);
        QTest::newRow("a ZWJ sequence") << repeatedTo("👨\u200D👩\u200D👧", length);
        QTest::newRow("a ZWJ sequence among kanji") << repeatedTo("山👨\u200D👩\u200D👧田", length);
    }
    void cursorStaysShownOverLongText() {
        QFETCH(QString, text);
        NameBox box(QString(), nullptr);
        // As the input window sets it: a name has no length limit.
        box.setMaxLength(std::numeric_limits<int>::max());
        box.resize(150, 20);
        box.show();
        box.setFocus();
        box.setText(text);
        box.end(false);

        HangWatch watch(HangLimit);
        const QRect inside = box.contentsRect();
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        // Far left of the box, the character nearest is the first one the box shows.
        const QPoint leftOfEdge(-inside.width(), inside.center().y());
        // Far enough to move the shown piece many times over each way.
        constexpr int Steps = 400;
        for (const auto key : {Qt::Key_Left, Qt::Key_Right}) {
            for (int step = 0; step < Steps; ++step) {
                watch.asking(QStringLiteral("the cursor at %1 of %2")
                                 .arg(box.cursorPosition())
                                 .arg(text.size()));
                const QRect cursor = box.drawnCursorRect();
                QVERIFY2(inside.contains(cursor.topLeft()),
                         qPrintable(QStringLiteral("cursor drawn at x %1 at %2")
                                        .arg(cursor.x())
                                        .arg(box.cursorPosition())));
                const qsizetype edge = box.characterAt(leftOfEdge);
                graphemes.setPosition(edge);
                QVERIFY2(graphemes.isAtBoundary(),
                         qPrintable(QStringLiteral("left edge at %1, inside a character, with "
                                                   "the cursor at %2")
                                        .arg(edge)
                                        .arg(box.cursorPosition())));
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(&box, &press);
            }
        }
        watch.asking(QStringLiteral("the box painted"));
        QVERIFY(!box.grab().isNull());
        QCOMPARE(box.cursorPosition(), text.size());
    }
};

QTEST_MAIN(NameBoxTest)
#include "tst_name_box.moc"
