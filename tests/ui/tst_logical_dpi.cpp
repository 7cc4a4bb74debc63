// Tests of the windows at other logical DPIs and scale factors: they grow with their text,
// no text is cut, and the card's pictures keep its physical size.
#include "card_file.h"
#include "id_card_window.h"
#include "input_window.h"
#include "own_title_bar.h"
#include "result_window.h"
#include "three_windows.h"
#include "window_picture.h"
#include "window_test_support.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using kokoro::ui::IdCardWindow;
using kokoro::ui::InputWindow;
using kokoro::ui::ResultWindow;

namespace {

constexpr double MillimetresPerInch = 25.4;
// The card is 5505 by 1830 twips: 97.1 by 32.3 mm.
constexpr double CardWidthInches = 5505 / 1440.0;
constexpr double CardHeightInches = 1830 / 1440.0;

// What the environment of this run asks of Qt: the logical DPI (QT_FONT_DPI with Qt's
// scaling off) and the device pixel ratio (QT_SCALE_FACTOR, Qt's scaling on).
double requestedDotsPerInch() {
    const bool scaling = qEnvironmentVariable("QT_ENABLE_HIGHDPI_SCALING") != "0";
    return !scaling && qEnvironmentVariableIsSet("QT_FONT_DPI")
               ? qEnvironmentVariable("QT_FONT_DPI").toDouble()
               : 96.0;
}

double requestedPixelRatio() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

// The em of the font, which its glyphs fill: taller line boxes are the font's own leading.
int emHeight(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

// Every text that does not fit its control: wider than its room, or its em taller.
QString cutText(const QWidget* window) {
    QStringList cut;
    const auto tell = [&cut](const QString& what, int width, int height, const QSize& room) {
        cut << QStringLiteral("%1 (%2 x %3 in %4 x %5)")
                   .arg(what)
                   .arg(width)
                   .arg(height)
                   .arg(room.width())
                   .arg(room.height());
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        const int height = emHeight(label->font());
        const QSize room = label->contentsRect().size();
        // A label that is too narrow tells so itself, in its description.
        if (!label->accessibleDescription().isEmpty() || width > room.width() ||
            height > room.height()) {
            tell(QStringLiteral("label ") + label->objectName(), width, height, room);
        }
    }
    for (const QRadioButton* option : window->findChildren<QRadioButton*>()) {
        const QStyle* style = option->style();
        const int width = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option) +
                          QFontMetrics(option->font()).horizontalAdvance(option->text());
        const int height = emHeight(option->font());
        if (width > option->width() || height > option->height()) {
            tell(QStringLiteral("option ") + option->text(), width, height, option->size());
        }
    }
    for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        const int width = QFontMetrics(frame->font()).horizontalAdvance(frame->title());
        const int height = emHeight(frame->font());
        if (width > frame->width()) {
            tell(QStringLiteral("frame ") + frame->title(), width, height, frame->size());
        }
    }
    return cut.join(QStringLiteral(", "));
}

} // namespace

class LogicalDpiTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    // The platform honours what this run asks for, so that the other tests see that DPI.
    void platformTakesTheRequestedDpi() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(screen->logicalDotsPerInchY(), requestedDotsPerInch());
        QCOMPARE(screen->devicePixelRatio(), requestedPixelRatio());
        QCOMPARE(kokoro::toolkit::logicalDotsPerInch(), requestedDotsPerInch());
    }

    // On the screen's pixels, a window is its size in twips at the logical DPI times the
    // pixel ratio, and its largest text keeps its share of the window's height.
    void windowsGrowWithTheirFonts_data() {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<QString>("titleLabel");
        QTest::addColumn<double>("titlePoints");
        QTest::newRow("input window") << WindowKind::Input << 5385 << 4065 << "タイトル" << 36.0;
        QTest::newRow("result window") << WindowKind::Result << 7215 << 2925 << "タイトル" << 36.0;
        QTest::newRow("ID card") << WindowKind::Card << 5505 << 1830 << "性別" << 14.25;
    }
    void windowsGrowWithTheirFonts() {
        QFETCH(WindowKind, kind);
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(QString, titleLabel);
        QFETCH(double, titlePoints);
        const auto window = makeWindow(kind, source_);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        const double ratio = window->devicePixelRatioF();
        const double screenDotsPerInch = requestedDotsPerInch() * ratio;
        const QSize onScreen = window->size() * ratio;
        QVERIFY2(qAbs(onScreen.width() - widthTwips * screenDotsPerInch / 1440) <= 1 &&
                     qAbs(onScreen.height() - heightTwips * screenDotsPerInch / 1440) <= 1,
                 qPrintable(QStringLiteral("%1 x %2 screen pixels")
                                .arg(onScreen.width())
                                .arg(onScreen.height())));

        // A point is 20 twips: the text's height in the window's height is the design's.
        const auto* title = window->findChild<QLabel*>(titleLabel);
        QVERIFY(title);
        const double textShare = QFontInfo(title->font()).pixelSize() / double(window->height());
        const double designShare = titlePoints * 20 / heightTwips;
        QVERIFY2(qAbs(textShare - designShare) < 0.01,
                 qPrintable(QStringLiteral("text %1 of the height, designed %2")
                                .arg(textShare)
                                .arg(designShare)));
    }

    // Every fixed and default text fits its control: none reports itself clipped, none runs
    // past its edges.
    void noTextIsCut_data() {
        QTest::addColumn<WindowKind>("kind");
        QTest::newRow("input window") << WindowKind::Input;
        QTest::newRow("result window") << WindowKind::Result;
        QTest::newRow("ID card") << WindowKind::Card;
    }
    void noTextIsCut() {
        QFETCH(WindowKind, kind);
        const auto window = makeWindow(kind, source_);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString cut = cutText(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    // Where Qt draws the frame on Wayland, the program's own title bar shows each window's
    // caption whole, "★彡" too, in the frame that Qt draws (3 pixels, 30 for the title bar).
    void captionFitsItsTitleBar_data() {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<bool>("minimizeButton");
        QTest::newRow("input window") << WindowKind::Input << true;
        QTest::newRow("result window") << WindowKind::Result << false;
        QTest::newRow("ID card") << WindowKind::Card << false;
    }
    void captionFitsItsTitleBar() {
        QFETCH(WindowKind, kind);
        QFETCH(bool, minimizeButton);
        const auto window = makeWindow(kind, source_);
        const QRect room = kokoro::toolkit::OwnTitleBar::captionArea(
            window->width(), QMargins(3, 30, 3, 3), minimizeButton);
        const QFontMetrics metrics(kokoro::toolkit::OwnTitleBar::captionFont());
        QVERIFY2(metrics.horizontalAdvance(window->windowTitle()) <= room.width(),
                 qPrintable(QStringLiteral("%1 pixels of caption in %2")
                                .arg(metrics.horizontalAdvance(window->windowTitle()))
                                .arg(room.width())));
        QVERIFY(metrics.height() <= room.height());
    }

    // The card's picture at 300 dpi and its PDF page are the card's own size in millimetres,
    // whatever the screen's DPI.
    void cardKeepsItsPhysicalSize() {
        IdCardWindow card;
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        const QImage picture = kokoro::toolkit::windowPicture(&card, 300);
        QVERIFY2(qAbs(picture.width() - CardWidthInches * 300) <= 1.5 &&
                     qAbs(picture.height() - CardHeightInches * 300) <= 1.5,
                 qPrintable(QStringLiteral("%1 x %2 dots at 300 dpi")
                                .arg(picture.width())
                                .arg(picture.height())));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("card.pdf"));
        const auto outcome = kokoro::ui::saveCardFile(
            &card, nullptr, kokoro::ui::CardFileTarget{path, kokoro::ui::CardFileFormat::Pdf});
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto box =
            QRegularExpression(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+))"))
                .match(QString::fromLatin1(file.readAll()));
        QVERIFY(box.hasMatch());
        const double widthMillimetres = box.captured(1).toDouble() / 72 * MillimetresPerInch;
        const double heightMillimetres = box.captured(2).toDouble() / 72 * MillimetresPerInch;
        QVERIFY2(
            qAbs(widthMillimetres - CardWidthInches * MillimetresPerInch) < 0.5 &&
                qAbs(heightMillimetres - CardHeightInches * MillimetresPerInch) < 0.5,
            qPrintable(
                QStringLiteral("page %1 x %2 mm").arg(widthMillimetres).arg(heightMillimetres)));
    }
};

QTEST_MAIN(LogicalDpiTest)
#include "tst_logical_dpi.moc"
