// Tests of the graphical buttons: a flat ground of the button's colour in every state.
#include "three_windows.h"
#include "window_test_support.h"

#include <QPushButton>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// The median of each channel over the button's inside, within its edges and focus frame.
QColor interiorMedian(const QImage& picture) {
    std::vector<int> red, green, blue;
    // The 5-pixel inset assumes a button wider and taller than 10 pixels; a smaller one would
    // leave the lists empty, and the median reads an element without checking.
    const QRect inside = picture.rect().adjusted(5, 5, -5, -5);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red.push_back(qRed(pixel));
            green.push_back(qGreen(pixel));
            blue.push_back(qBlue(pixel));
        }
    }
    // Sorts only as far as needed to put the middle value in its place, reordering the list it is
    // given. An even count yields the upper of the two middle values: for 1, 2, 3, 4 it is index
    // 2, so 3. Caption pixels do not shift the result while they cover less than half of the
    // inside.
    const auto median = [](std::vector<int>& values) {
        const auto middle = static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), values.begin() + middle, values.end());
        return values[values.size() / 2];
    };
    return QColor(median(red), median(green), median(blue));
}

// Walks the size of the first picture, so the second must be at least as large; here both are
// grabs of the same button.
int pixelsThatDiffer(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return differing;
}

enum class State { Plain, Focused, Pressed, Disabled };

} // namespace

// Lets QVariant carry the enum through the test's data table. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(State)

class ButtonGroundsTest : public QObject {
    Q_OBJECT

private:
    // Declared before windows_, so it is destroyed after any windows still held, which were built
    // from it.
    ScriptedSource source_ = ScriptedSource::thenZeros();
    std::vector<std::unique_ptr<kokoro::toolkit::TopLevelWindow>> windows_;

    // Returns the first match in window order. A missing name ends the whole run through qFatal,
    // so callers need no null check.
    QPushButton* button(const QString& name) const {
        for (const auto& window : windows_) {
            if (auto* found = window->findChild<QPushButton*>(name)) {
                return found;
            }
        }
        qFatal("no button %s", qUtf8Printable(name));
    }

    // RGB32 makes every pixel opaque, so comparisons see colour alone and not alpha.
    static QImage pictureOf(QPushButton* button) {
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }
    // Qt Test calls this before each data row, so a button left disabled or down in one row cannot
    // affect the next.
    void init() { windows_ = makeAllWindows(source_); }
    void cleanup() { windows_.clear(); }

    void groundIsFlatInEveryState_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<State>("state");
        const struct {
            const char* name;
            QColor colour;
        } buttons[] = {
            {"診断", QColor(255, 192, 192)},       {"終了", QColor(192, 192, 255)},
            {"カード発行", QColor(255, 255, 192)}, {"End", QColor(255, 192, 255)},
            {"印刷", QColor(255, 255, 192)},
        };
        const struct {
            const char* name;
            State state;
        } states[] = {{"plain", State::Plain},
                      {"focused", State::Focused},
                      {"pressed", State::Pressed},
                      {"disabled", State::Disabled}};
        // Five buttons in four states give 20 rows, with tags such as "End pressed".
        for (const auto& button : buttons) {
            for (const auto& state : states) {
                QTest::addRow("%s %s", button.name, state.name)
                    << QString::fromUtf8(button.name) << button.colour << state.state;
            }
        }
    }
    // The inside's median is the button's colour within 4 per channel, and a focused, pressed
    // or disabled button looks different from a plain one.
    void groundIsFlatInEveryState() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(State, state);
        QPushButton* shown = button(name);
        QWidget* window = shown->window();
        window->show();
        window->activateWindow();
        // A widget has keyboard focus only while its window is active, so the focus checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Another control of the window takes the focus, so that the plain button has none.
        shown->clearFocus();
        for (QWidget* other : window->findChildren<QWidget*>()) {
            if (other != shown && other->focusPolicy() != Qt::NoFocus) {
                other->setFocus();
                break;
            }
        }
        QVERIFY(!shown->hasFocus());
        // The baseline must be taken before the switch changes the button.
        const QImage plain = pictureOf(shown);

        switch (state) {
        case State::Plain:
            break;
        case State::Focused:
            shown->setFocus();
            QVERIFY(shown->hasFocus());
            break;
        case State::Pressed:
            // Changes the look without emitting pressed() or clicked(), so the button's action
            // does not run.
            shown->setDown(true);
            break;
        case State::Disabled:
            shown->setEnabled(false);
            break;
        }
        const QImage picture = pictureOf(shown);
        const QColor median = interiorMedian(picture);
        // For a channel of 192, values from 188 to 196 pass.
        QVERIFY2(qAbs(median.red() - colour.red()) <= 4 &&
                     qAbs(median.green() - colour.green()) <= 4 &&
                     qAbs(median.blue() - colour.blue()) <= 4,
                 qPrintable(
                     QStringLiteral("the inside is %1, not %2").arg(median.name(), colour.name())));
        // A plain row would compare two pictures of the same state, so it is left out.
        if (state != State::Plain) {
            QVERIFY2(pixelsThatDiffer(plain, picture) >= 20, "the state does not show");
        }
        shown->setDown(false);
        shown->setEnabled(true);
    }
};

QTEST_MAIN(ButtonGroundsTest)
#include "tst_button_grounds.moc"
