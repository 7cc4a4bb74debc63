// Tests of the windows under dark themes: every fixed text measured against its ground.
#include "colours.h"
#include "id_card_window.h"
#include "input_window.h"
#include "result_window.h"
#include "window_test_support.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <map>
#include <memory>

using kokoro::toolkit::contrastRatio;

namespace {

constexpr QRgb Cream = qRgb(255, 255, 192);

// A platform palette as a theme delivers it, each role's colour in QPalette's role order.
using RoleColours = std::array<const char*, QPalette::NColorRoles>;

QPalette paletteOf(const RoleColours& colours) {
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(colours[role]));
    }
    return palette;
}

// The palettes that the three theme routes produce, read from Qt 6.4 on Debian 12: Qt's KDE
// theme reading tests/e2e/breeze-dark.kdeglobals, qt6ct with its "darker" scheme, and the GTK
// theme with GTK_THEME=Adwaita:dark. The routes themselves run in ui_dark_theme_qt6ct and
// e2e_dark-theme-routes.
//   WindowText, Button, Light, Midlight, Dark, Mid, Text, BrightText, ButtonText, Base,
//   Window, Shadow, Highlight, HighlightedText, Link, LinkVisited, AlternateBase, NoRole,
//   ToolTipBase, ToolTipText, PlaceholderText
constexpr RoleColours BreezeDark{"#fcfcfc", "#292c30", "#151618", "#1f2124", "#525860", "#373b40",
                                 "#fcfcfc", "#ffffff", "#fcfcfc", "#141618", "#202326", "#767676",
                                 "#3daee9", "#fcfcfc", "#1d99f3", "#9b59b6", "#1d1f22", "#000000",
                                 "#292c30", "#fcfcfc", "#000000"};
constexpr RoleColours Qt6ctDarker{"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947",
                                  "#ffffff", "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0",
                                  "#12608a", "#f9f9f9", "#0986d3", "#a70b06", "#5c5b5a", "#ffffff",
                                  "#3f3f36", "#ffffff", "#ffffff"};
constexpr RoleColours AdwaitaDark{"#f0f0f0", "#323232", "#4b4b4b", "#2a2a2a", "#212121", "#262626",
                                  "#f0f0f0", "#4b4b4b", "#f0f0f0", "#242424", "#323232", "#191919",
                                  "#308cc6", "#f0f0f0", "#308cc6", "#ff00ff", "#2b2b2b", "#000000",
                                  "#ffffdc", "#000000", "#f0f0f0"};

// A text of a window and the ground the design puts it on, in the window's picture.
struct FixedText {
    QString name;
    QRect area;
    QColor ground;
};

QRect inWindow(const QWidget* control, const QRect& area) {
    return QRect(control->mapTo(control->window(), area.topLeft()), area.size());
}

// Every text of the window whose colours the design fixes, or whose ground it fixes under a
// text in the platform's colour. The title's grey shadow is a decoration, not a text to read.
QList<FixedText> fixedTexts(QWidget* window) {
    QList<FixedText> texts;
    const QColor windowGround = window->palette().color(QPalette::Window);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->objectName() == QStringLiteral("タイトル影") || label->text().isEmpty()) {
            continue;
        }
        texts.append({label->objectName(), inWindow(label, label->contentsRect()), windowGround});
    }
    for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const QRect caption =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        texts.append({option->text(), inWindow(option, caption), QColor(Cream)});
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox style;
        style.initFrom(frame);
        style.text = frame->title();
        style.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        style.lineWidth = 1;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &style,
                                                           QStyle::SC_GroupBoxLabel, frame);
        texts.append({frame->title(), inWindow(frame, title), QColor(Cream)});
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Inside the edges and the dotted focus frame, which are drawn in fixed dark colours.
        texts.append({button->objectName(), inWindow(button, button->rect().adjusted(4, 4, -4, -4)),
                      button->palette().color(QPalette::Button)});
    }
    return texts;
}

// The ground is the area's commonest colour; the text's ink is its pixel that stands apart
// from the ground the most, a stroke's fully covered middle.
struct Measured {
    QColor ground;
    double contrast = 1;
};

Measured measure(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    Measured measured;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            measured.ground = QColor::fromRgb(colour);
        }
    }
    for (const auto& entry : counts) {
        measured.contrast = std::max(measured.contrast,
                                     contrastRatio(QColor::fromRgb(entry.first), measured.ground));
    }
    return measured;
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 &&
           qAbs(a.blue() - b.blue()) <= 4;
}

QImage pictureOf(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class DarkThemesTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();
    QPalette original_;

    // Shows the three windows and checks that each fixed text reads on its ground.
    void checkEveryFixedText() {
        kokoro::ui::InputWindow input(source_);
        kokoro::ui::ResultWindow result;
        kokoro::ui::IdCardWindow card;
        card.setAttribute(Qt::WA_DeleteOnClose, false);
        result.setAttribute(Qt::WA_DeleteOnClose, false);
        int checked = 0;
        for (QWidget* window : {static_cast<QWidget*>(&input), static_cast<QWidget*>(&result),
                                static_cast<QWidget*>(&card)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QImage picture = pictureOf(window);
            for (const FixedText& text : fixedTexts(window)) {
                const Measured measured = measure(picture, text.area);
                const QByteArray what = (window->objectName() + u' ' + text.name).toUtf8();
                QVERIFY2(near(measured.ground, text.ground),
                         what + " lies on " + measured.ground.name().toLatin1() + ", not " +
                             text.ground.name().toLatin1());
                QVERIFY2(measured.contrast >= kokoro::toolkit::ReadableContrast,
                         what + " reads at only " + QByteArray::number(measured.contrast, 'f', 2) +
                             ":1");
                ++checked;
            }
        }
        // The input window's 19 texts in the platform's colour and its title, the result
        // window's 11 labels and 2 buttons, the card's 6 lines and its button.
        QCOMPARE(checked, 20 + 2 + 13 + 7);
    }

    // The name boxes show the platform's own pair of ground and text.
    void checkNameBoxes(kokoro::ui::InputWindow& input) {
        for (const char* name : {"姓", "名"}) {
            const QPalette box = child<QLineEdit>(&input, name)->palette();
            QCOMPARE(box.color(QPalette::Base), QApplication::palette().color(QPalette::Base));
            QCOMPARE(box.color(QPalette::Text), QApplication::palette().color(QPalette::Text));
        }
    }

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        original_ = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(original_); }

    // The palette that the platform's theme delivers, as it is. The theme routes run this
    // alone with KOKORO_EXPECT_DARK_THEME set: there the route must have given a dark palette,
    // else the run would prove nothing.
    void platformPalette() {
        const QColor text = QApplication::palette().color(QPalette::WindowText);
        if (qEnvironmentVariableIsSet("KOKORO_EXPECT_DARK_THEME")) {
            QVERIFY2(contrastRatio(text, QColor(Cream)) < 1.5,
                     "the theme gave text " + text.name().toLatin1() + ", not a dark theme's");
        }
        checkEveryFixedText();
        kokoro::ui::InputWindow input(source_);
        checkNameBoxes(input);
    }

    // Enter on a focused option presses 診断 under any theme, also one whose keyboard scheme
    // lets Enter press the focused control (GTK's, GNOME's).
    void enterOnOptionDiagnoses() {
        kokoro::ui::InputWindow input(source_);
        input.show();
        input.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&input));
        QSignalSpy diagnosed(&input, &kokoro::ui::InputWindow::diagnosed);
        for (QRadioButton* option : input.findChildren<QRadioButton*>()) {
            if (option->isChecked()) {
                option->setFocus();
                QCOMPARE(QApplication::focusWidget(), option);
                pressOnFocus(Qt::Key_Return);
                pressOnFocus(Qt::Key_Enter, Qt::KeypadModifier);
            }
        }
        QCOMPARE(diagnosed.count(), 2 * 3);
    }

    void darkPalettes_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("KDE Breeze Dark") << paletteOf(BreezeDark);
        QTest::newRow("qt6ct darker") << paletteOf(Qt6ctDarker);
        QTest::newRow("GTK Adwaita-dark") << paletteOf(AdwaitaDark);
    }
    void darkPalettes() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        checkEveryFixedText();
        kokoro::ui::InputWindow input(source_);
        checkNameBoxes(input);
    }

    // A selected option's dot shows on its indicator's fill in any palette.
    void optionIndicatorsShow_data() { darkPalettes_data(); }
    void optionIndicatorsShow() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        kokoro::ui::InputWindow input(source_);
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        const QImage picture = pictureOf(&input);
        for (QRadioButton* option : input.findChildren<QRadioButton*>()) {
            QStyleOptionButton style;
            style.initFrom(option);
            const QRect indicator =
                inWindow(option, option->style()->subElementRect(QStyle::SE_RadioButtonIndicator,
                                                                 &style, option));
            const QColor middle = picture.pixelColor(indicator.center());
            // Half way between the middle and the ring: the indicator's fill.
            const QColor fill =
                picture.pixelColor(indicator.center() + QPoint(0, indicator.height() * 3 / 10));
            const QByteArray what = option->text().toUtf8();
            QVERIFY2(contrastRatio(fill, QColor(Qt::black)) >= kokoro::toolkit::ReadableContrast,
                     what + ": the indicator is filled " + fill.name().toLatin1());
            if (option->isChecked()) {
                QVERIFY2(contrastRatio(middle, fill) >= 3.0, what + ": the dot " +
                                                                 middle.name().toLatin1() + " on " +
                                                                 fill.name().toLatin1());
            } else {
                QVERIFY2(near(middle, fill), what + ": an unselected option shows a dot");
            }
        }
    }

    // Switching the theme while the window is open recolours its texts: the dark theme's
    // light text turns black, and a light theme's own dark blue comes back on its return.
    void followsThemeSwitch() {
        QPalette light = QApplication::palette();
        light.setColor(QPalette::WindowText, QColor(26, 35, 126));
        QApplication::setPalette(light);
        kokoro::ui::InputWindow input(source_);
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        const auto* caption = child<QLabel>(&input, "Label1");
        const auto* option = input.findChildren<QRadioButton*>().first();
        const auto* frame = child<QGroupBox>(&input, "Frame1");
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(26, 35, 126));

        // The platform's palette reaches the window through its event queue.
        QApplication::setPalette(paletteOf(Qt6ctDarker));
        QTRY_COMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(option->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(frame->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(option->palette().color(QPalette::Base), QColor(Qt::white));
        checkNameBoxes(input);

        QApplication::setPalette(light);
        QTRY_COMPARE(caption->palette().color(QPalette::WindowText), QColor(26, 35, 126));
        QCOMPARE(option->palette().color(QPalette::WindowText), QColor(26, 35, 126));
        checkNameBoxes(input);
    }

    // The WCAG ratio itself, at its ends and at the measured dark-theme values.
    void contrastRatios_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("alike") << QColor(Cream) << QColor(Cream) << 1.0;
        QTest::newRow("Breeze text on cream") << QColor(252, 252, 252) << QColor(Cream) << 1.01;
        QTest::newRow("qt6ct text on cream") << QColor(Qt::white) << QColor(Cream) << 1.03;
        QTest::newRow("Adwaita text on cream") << QColor(240, 240, 240) << QColor(Cream) << 1.10;
        QTest::newRow("black on cream") << QColor(Qt::black) << QColor(Cream) << 20.32;
    }
    void contrastRatios() {
        QFETCH(QColor, text);
        QFETCH(QColor, ground);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(text, ground) - ratio) < 0.01,
                 QByteArray::number(contrastRatio(text, ground), 'f', 3));
        QCOMPARE(contrastRatio(ground, text), contrastRatio(text, ground));
    }
};

QTEST_MAIN(DarkThemesTest)
#include "tst_dark_themes.moc"
