// Tests of the pixel art on a scaled screen: portraits and icons enlarged by nearest neighbour.
#include "three_windows.h"
#include "window_test_support.h"

#include <QLabel>
#include <QSet>

#include <memory>

namespace {

QSet<QRgb> coloursIn(const QImage& picture, const QRect& area) {
    QSet<QRgb> colours;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

QSet<QRgb> coloursIn(const QImage& picture) {
    return coloursIn(picture, picture.rect());
}

// True when the enlargement shows each pixel of the source as a whole block of its colour.
bool enlargedPixelForPixel(const QImage& source, const QImage& shown, int factor) {
    const QImage from = source.convertToFormat(QImage::Format_ARGB32);
    const QImage to = shown.convertToFormat(QImage::Format_ARGB32);
    if (to.size() != from.size() * factor) {
        return false;
    }
    for (int y = 0; y < to.height(); ++y) {
        for (int x = 0; x < to.width(); ++x) {
            if (to.pixel(x, y) != from.pixel(x / factor, y / factor)) {
                return false;
            }
        }
    }
    return true;
}

// The card's portrait for a man, written beside the test program as the build writes it
// beside the program.
QImage writeManPortrait() {
    QImage portrait =
        QImage(QStringLiteral(KOKORO_PORTRAIT_SOURCE)).convertToFormat(QImage::Format_RGB32);
    portrait.save(besideProgram(QStringLiteral("男.bmp")), "BMP");
    return portrait;
}

} // namespace

class PixelArtTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        QVERIFY(!QImage(QStringLiteral(KOKORO_PORTRAIT_SOURCE)).isNull());
    }

    // The screen scale this run was started with, and what the card's pictures are made at.
    void screenIsScaled() {
        const double expected = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.devicePixelRatioF(), expected);
    }

    // The portrait box on the screen and in the card's picture (copied or saved) keeps the
    // portrait's own colours, no mixed ones; at a whole scale every pixel is a sharp block.
    void portraitKeepsItsColours() {
        const QImage portrait = writeManPortrait();
        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        card.fill(kokoro::engine::Diagnosis{}, kokoro::engine::Gender::Male);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* face = child<QLabel>(&card, "顔");
        const double scale = card.devicePixelRatioF();
        const QSet<QRgb> colours = coloursIn(portrait);
        QCOMPARE(colours.size(), 17);

        const QRect box = face->contentsRect();
        const QImage onScreen = face->grab(box).toImage();
        QCOMPARE(coloursIn(onScreen).size(), colours.size());
        QCOMPARE(coloursIn(onScreen), colours);
        const QImage copied = card.picture();
        const QRect inPicture(((face->pos() + box.topLeft()) * scale),
                              (QSizeF(box.size()) * scale).toSize());
        QCOMPARE(coloursIn(copied, inPicture), colours);
        if (scale == 2.0) {
            QVERIFY(enlargedPixelForPixel(portrait, onScreen, 2));
            QVERIFY(enlargedPixelForPixel(portrait, copied.copy(inPicture), 2));
        }
    }

    void windowIconsStaySharp_data() {
        QTest::addColumn<WindowKind>("window");
        QTest::addColumn<QString>("picture");
        QTest::newRow("frmMain") << WindowKind::Input << ":/icons/input-window.xpm";
        QTest::newRow("frm診断結果") << WindowKind::Result << ":/icons/result-window-32.xpm";
        QTest::newRow("IDカード") << WindowKind::Card << ":/icons/id-card-32.xpm";
    }
    // The window's icon at the screen's scale and at twice it keeps the picture's colours; at
    // twice it is the picture enlarged pixel for pixel.
    void windowIconsStaySharp() {
        QFETCH(WindowKind, window);
        QFETCH(QString, picture);
        const auto shown = makeWindow(window, source_);
        const QImage source(picture);
        for (const double scale : {1.5, 2.0}) {
            const QImage icon = shown->windowIcon().pixmap(QSize(32, 32), scale).toImage();
            QCOMPARE(icon.size(), (QSizeF(32, 32) * scale).toSize());
            QCOMPARE(coloursIn(icon), coloursIn(source));
        }
        QVERIFY(enlargedPixelForPixel(source,
                                      shown->windowIcon().pixmap(QSize(32, 32), 2.0).toImage(), 2));
    }
};

QTEST_MAIN(PixelArtTest)
#include "tst_pixel_art.moc"
