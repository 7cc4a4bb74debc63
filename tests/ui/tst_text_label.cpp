// Tests of the labels' text: a long one is kept whole but painted from its visible start only.
#include "application.h"
#include "design_fonts.h"
#include "labels.h"
#include "text_fitting.h"
#include "text_label.h"
#include "window_test_support.h"

#include <QImage>

using kokoro::toolkit::TextLabel;

namespace {

// A label of the result window's size and font, with the given text set as the windows set it.
std::unique_ptr<TextLabel> resultLabel(const QString& text,
                                       Qt::Alignment alignment = Qt::AlignLeft) {
    auto label = std::make_unique<TextLabel>();
    label->setAlignment(alignment | Qt::AlignTop);
    label->resize(353, 25);
    label->setFont(kokoro::toolkit::makeFont({kokoro::ui::Mincho, 14.25, true}));
    kokoro::toolkit::setLabelText(label.get(), text);
    return label;
}

QImage painted(TextLabel* label) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TextLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    void longTexts_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("kanji and letters, 1 MiB") << "奈々篠ABCDEFG" << 65536 << Qt::Alignment();
        QTest::newRow("one word of letters") << "x" << 200000 << Qt::Alignment();
        QTest::newRow("emoji, surrogate pairs") << "😀👍🏽" << 50000 << Qt::Alignment();
        QTest::newRow("markup and ampersands") << "<b>&amp;</b>&" << 20000 << Qt::Alignment();
        QTest::newRow("centred") << "奈々篠ABCDEFG" << 65536 << Qt::Alignment(Qt::AlignHCenter);
    }
    // A label holds a long text whole and paints exactly what a left-aligned label of its start
    // paints, whatever its own alignment.
    void longTexts() {
        QFETCH(QString, piece);
        QFETCH(int, repeats);
        QFETCH(Qt::Alignment, alignment);
        const QString text = piece.repeated(repeats);
        const auto whole = resultLabel(text, alignment);
        QVERIFY(whole->text() == text);
        QVERIFY(whole->accessibleName() == text);
        QVERIFY(whole->accessibleDescription() == text);
        QVERIFY(whole->isClipped());

        // The first 200 characters already reach well past the box.
        const auto start = resultLabel(text.left(200));
        QVERIFY(start->isClipped());
        QCOMPARE(painted(whole.get()), painted(start.get()));

        const QString shown =
            kokoro::toolkit::visiblePiece(text, whole->drawnFont(), whole->width());
        QVERIFY(shown.size() < 10000);
        QVERIFY(text.startsWith(shown));
        QVERIFY(!shown.back().isHighSurrogate());
    }

    // A clipped text's tooltip shows a bounded head of it, escaped, and says it goes on.
    void tooltipOfLongText() {
        const QString text = QStringLiteral("<b>長い名前</b>").repeated(100000);
        const auto label = resultLabel(text);
        const QString tip = label->toolTip();
        // Escaping makes a character at most six ("&quot;").
        QVERIFY(tip.size() < 6 * kokoro::toolkit::TooltipLength + 64);
        QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;長い名前&lt;/b&gt;")));
        QVERIFY(tip.contains(u'…'));
        QCOMPARE(kokoro::toolkit::tooltipHead(text).size(), kokoro::toolkit::TooltipLength + 1);
        QCOMPARE(kokoro::toolkit::tooltipHead(QStringLiteral("短い")), QStringLiteral("短い"));
    }
};

QTEST_MAIN(TextLabelTest)
#include "tst_text_label.moc"
