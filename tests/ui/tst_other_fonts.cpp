// Tests of the windows in another CJK font than the designed ones: no text is cut at its box.
#include "design_fonts.h"
#include "fonts.h"
#include "text_fitting.h"
#include "text_label.h"
#include "three_windows.h"
#include "window_test_support.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>

using kokoro::toolkit::TextLabel;

namespace {

// Where a label's text puts ink, drawn unclipped: a label like it, with a margin on every side
// of its box, and the rectangle of the pixels that are not the ground, in the label's
// coordinates. A glyph that the real label cuts off reaches outside its rectangle.
constexpr int Margin = 24;

QRect unclippedInk(const TextLabel* label) {
    TextLabel copy;
    copy.setFont(label->font());
    copy.setAlignment(label->alignment());
    copy.setContentsMargins(Margin, Margin, Margin, Margin);
    copy.resize(label->size() + QSize(2 * Margin, 2 * Margin));
    copy.setText(label->text());
    const QColor text = label->palette().color(label->foregroundRole());
    QPalette palette = copy.palette();
    palette.setColor(copy.foregroundRole(), text);
    copy.setPalette(palette);
    const QColor ground = text.lightness() > 127 ? Qt::black : Qt::white;
    QImage image(copy.size(), QImage::Format_RGB32);
    image.fill(ground);
    copy.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground.rgb()) {
                ink |= QRect(x - Margin, y - Margin, 1, 1);
            }
        }
    }
    return ink;
}

QString inside(const QRect& ink, const QWidget* label) {
    return QStringLiteral("ink %1,%2 %3×%4 in a label of %5×%6")
        .arg(ink.x())
        .arg(ink.y())
        .arg(ink.width())
        .arg(ink.height())
        .arg(label->width())
        .arg(label->height());
}

QString describe(const TextLabel* label) {
    return QStringLiteral("%1 in %2 (%3)")
        .arg(label->objectName(), label->window()->objectName(),
             QFontInfo(label->drawnFont()).family());
}

} // namespace

class OtherFontsTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();
    std::vector<std::unique_ptr<kokoro::toolkit::TopLevelWindow>> windows_;

    QWidget* input() const { return windows_.front().get(); }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        // The test means nothing if the designed fonts are still found.
        const QFont title = kokoro::toolkit::makeFont({kokoro::ui::Mincho, 36, true});
        const QString family = QFontInfo(title).family();
        QVERIFY2(family.contains(QStringLiteral("CJK")) && !kokoro::toolkit::hasDesignedLook(title),
                 qPrintable(QStringLiteral("the title is drawn in %1, not in a stand-in CJK "
                                           "font; FONTCONFIG_FILE should show only Noto CJK")
                                .arg(family)));
        windows_ = makeAllWindows(source_);
        for (const auto& window : windows_) {
            window->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(windows_.back().get()));
    }
    void cleanupTestCase() { windows_.clear(); }

    // Every fixed text of the three windows fits its box: none reports itself clipped.
    void noLabelClipped() {
        int labels = 0;
        for (const auto& window : windows_) {
            for (TextLabel* label : window->findChildren<TextLabel*>()) {
                ++labels;
                QVERIFY2(!label->isClipped(), qPrintable(describe(label)));
                QVERIFY2(label->toolTip().isEmpty(), qPrintable(describe(label)));
                QVERIFY2(label->accessibleDescription().isEmpty(), qPrintable(describe(label)));
            }
        }
        QCOMPARE(labels, 5 + 11 + 6);
    }

    // Each label's glyphs, drawn without a clip, lie inside its box: none is cut at an edge.
    void noGlyphCut() {
        for (const auto& window : windows_) {
            for (TextLabel* label : window->findChildren<TextLabel*>()) {
                const QRect ink = unclippedInk(label);
                QVERIFY2(!ink.isEmpty() && label->rect().contains(ink),
                         qPrintable(describe(label) + ": " + inside(ink, label)));
            }
        }
    }

    void titleInkInside_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("title") << "タイトル";
        QTest::newRow("title's shadow") << "タイトル影";
    }
    // The title's ink, as its font measures it, lies wholly inside its label.
    void titleInkInside() {
        QFETCH(QString, label);
        auto* title = child<TextLabel>(input(), label.toUtf8().constData());
        const QRect ink = title->inkRect();
        QVERIFY2(title->rect().contains(ink), qPrintable(inside(ink, title)));
    }

    // Each option's caption fits beside its indicator, where the style draws it.
    void optionCaptionsFit() {
        const QList<QRadioButton*> options = input()->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 3 + 5 + 5);
        for (QRadioButton* option : options) {
            QStyleOptionButton style;
            style.initFrom(option);
            style.text = option->text();
            const QRect contents =
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
            const double width = QFontMetricsF(option->font()).horizontalAdvance(option->text());
            QVERIFY2(width <= contents.width(), qPrintable(QStringLiteral("%1: %2 px in %3 px")
                                                               .arg(option->text())
                                                               .arg(width)
                                                               .arg(contents.width())));
        }
    }
};

QTEST_MAIN(OtherFontsTest)
#include "tst_other_fonts.moc"
