// Tests of the input window: its controls against the design, its keys and the profile it reads.
#include "fonts.h"
#include "input_window.h"
#include "program_driver.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleHints>

#include <limits>
#include <memory>

using kokoro::engine::Gender;
using kokoro::engine::Leaning;
using kokoro::engine::Temperament;
using kokoro::ui::InputWindow;

// Notes the length of a line edit's text when its font changes.
class FontChangeWatch : public QObject {
public:
    // Minus one is no possible text length, so a comparison with a real length also fails when no
    // font change came at all.
    qsizetype lengthAtChange = -1;
    // An event filter runs before the watched object handles the event. The cast below is
    // unchecked, so install this on line edits only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            // A second font change overwrites the first, so the field holds the length at the
            // latest one.
            lengthAtChange = static_cast<QLineEdit*>(watched)->text().size();
        }
        // Returning false passes the event on, so the box still reacts to its new font.
        return false;
    }
};

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". init and cleanup run around every row, so a test may change the window freely
// without the next one noticing.
class InputWindowTest : public QObject {
    Q_OBJECT

private:
    // Opened by init and reset by cleanup, so it is usable inside the test slots but not in
    // initTestCase. Some checks read the random source it carries.
    ShownInputWindow window_;

    // All options of a group share one object name, and this finds them by it. A name that no
    // radio button bears gives an empty list, which enterAndEscape uses to tell groups from single
    // controls. Callers that index the result rely on the group being there.
    QList<QRadioButton*> options(const char* group) const {
        QList<QRadioButton*> found = window_->findChildren<QRadioButton*>(QString::fromUtf8(group));
        // findChildren returns the order of creation; sorting by option index makes the position
        // in the list the option's number, as the tests assume when they write options("何系")[3].
        std::sort(found.begin(), found.end(), [](QRadioButton* a, QRadioButton* b) {
            return kokoro::testing::optionIndex(a) < kokoro::testing::optionIndex(b);
        });
        return found;
    }

private slots:
    // Runs once, before init opens the first window, so every window is built with the application
    // already set up.
    void initTestCase() { kokoro::ui::setUpApplication(); }

    // When this check fails, Qt Test skips the test function, so the tests can use window_ without
    // asking whether it opened.
    void init() { QVERIFY(window_.open()); }
    // longNameLaidOutCheaply has already reset the window when this runs, so a second reset must
    // do no harm.
    void cleanup() { window_.reset(); }

    void window() {
        QCOMPARE(window_->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window_->windowTitle(),
                 QStringLiteral("ココロミトオス( ^ _ ^ ) ( ` _ ' ) ( ; _ ; ) ★彡"));
        // The design gives 5385 by 4065 twips. At 96 dpi a pixel is 15 twips: 5385 / 15 = 359 and
        // 4065 / 15 = 271. The figures hold at that DPI alone.
        QCOMPARE(window_->size(), QSize(359, 271));
        // Equal limits mean that the user cannot resize the window, which is also why no maximize
        // button is expected below.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window_->palette().color(QPalette::Window), QColor(255, 255, 192));
        QVERIFY(window_->autoFillBackground());
        QVERIFY(!window_->windowIcon().isNull());
        QVERIFY(window_->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // The window bears one picture of 32 by 32 pixels, the program's own icon; the 16-pixel
    // drawing is only for the desktop's icon theme.
    void iconIsOne32PixelPicture() {
        // The whole list is compared, so a second size in the icon fails here, where the
        // contains() check in window() would let it pass.
        const QList<QSize> only32Pixels{QSize(32, 32)};
        QCOMPARE(window_->windowIcon().availableSizes(), only32Pixels);
        QCOMPARE(kokoro::ui::programIcon().availableSizes(), only32Pixels);
        // QImage takes two images of different formats as unequal even when they look the same, so
        // both sides are brought to ARGB32 first. The ratio of 1.0 keeps the pixmap at 32 dots on
        // any screen.
        QCOMPARE(window_->windowIcon()
                     .pixmap(QSize(32, 32), 1.0)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/icons/input-window.xpm"))
                     .convertToFormat(QImage::Format_ARGB32));
        // Asked for a small size, the icon gives the same face made smaller, not another drawing.
        QCOMPARE(window_->windowIcon().pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    }

    // The geometries are written in the design's twips. At 15 twips to a pixel, (120, 1800, 1335,
    // 255) is a label at 8, 120 that measures 89 by 17 pixels.
    void labels_data() {
        addLabelColumns();
        // These labels are expected to keep the application's default text colour, so it is read
        // from the palette rather than written as a number.
        const QColor platform = QApplication::palette().color(QPalette::WindowText);
        const QString mincho = kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝"));
        // The expected family goes through the same lookup as the other font checks, because the
        // installed name differs between platforms. That the result is a Japanese face is checked
        // apart, in fontsResolveToJapaneseFaces.
        const QString gothic = kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐゴシック"));
        QTest::newRow("Label2") << "Label2"
                                << "あなたの名：" << pixelsOf(120, 1800, 1335, 255) << gothic
                                << 12.0 << false << false << platform;
        QTest::newRow("Label1") << "Label1"
                                << "あなたの姓：" << pixelsOf(120, 1320, 1335, 255) << gothic
                                << 12.0 << false << false << platform;
        QTest::newRow("説明文") << "説明文"
                                << "あなたの性質、お教えします！質問に答えてネ！"
                                << pixelsOf(0, 840, 5535, 255) << gothic << 12.0 << false << true
                                << platform;
    }
    void labels() { checkLabel(window_.get()); }

    // The shadow is the same text in grey, 5 pixels further right and down: the title stands at 3,
    // 3 and the shadow at 8, 8.
    void titles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("タイトル") << "タイトル" << 3 << QColor(0, 0, 0);
        QTest::newRow("タイトル影") << "タイトル影" << 8 << QColor(128, 128, 128);
    }
    // Both titles are widened to the outer width once the window is shown, frame included.
    void titles() {
        QFETCH(QString, name);
        auto* title = window_->findChild<QLabel*>(name);
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("ココロミトオス"));
        QTEST(title->x(), "left");
        // The vertical offset equals the horizontal one in both rows, but it is chosen by name
        // here as the table has no column for it.
        QCOMPARE(title->y(), name == "タイトル" ? 3 : 8);
        QCOMPARE(title->height(), 49);
        // The frame's width may be known only after the window system has answered, so this keeps
        // the event loop running until the widths agree or the time runs out.
        QTRY_COMPARE(title->width(), window_->frameGeometry().width());
        // This needs a platform that puts borders at the window's sides; with a frame of no width,
        // the outer and the inner width would be the same.
        QVERIFY(title->width() > window_->width());
        QCOMPARE(title->font().family(),
                 kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝")));
        QCOMPARE(title->font().pointSizeF(), 36.0);
        QVERIFY(title->font().bold());
        QVERIFY(title->alignment().testFlag(Qt::AlignHCenter));
        QTEST(title->palette().color(QPalette::WindowText), "colour");
    }

    // The shadow lies behind the title: it was made first, so the title paints over it.
    void titleInFrontOfShadow() {
        // Qt paints sibling widgets in the order of their parent's child list, later ones on top.
        // Calling raise() or lower() on either label would change that order.
        const QObjectList children = window_->children();
        QVERIFY(children.indexOf(child<QLabel>(window_.get(), "タイトル影")) <
                children.indexOf(child<QLabel>(window_.get(), "タイトル")));
    }

    // In pixels the buttons start at 88 and 176 and are 89 high, so the first reaches to 177 and
    // the two overlap by one pixel. The design has it so: 1320 + 1335 = 2655 twips against 2640.
    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QColor>("background");
        QTest::newRow("診断") << "診断" << pixelsOf(4560, 1320, 735, 1335) << QColor(255, 192, 192);
        QTest::newRow("終了") << "終了" << pixelsOf(4560, 2640, 735, 1335) << QColor(192, 192, 255);
    }
    void buttons() {
        QFETCH(QString, name);
        auto* button = window_->findChild<QPushButton*>(name);
        QVERIFY(button);
        // A button's caption is also its object name, so the rows need no separate column for it.
        QCOMPARE(button->text(), name);
        QTEST(button->geometry(), "geometry");
        QTEST(button->palette().color(QPalette::Button), "background");
        QCOMPARE(button->font().family(),
                 kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐ明朝")));
        QCOMPARE(button->font().pointSizeF(), 18.0);
        QVERIFY(button->font().bold());
    }

    // The window opens with these names filled in. Each has three characters, and
    // longNameLaidOutCheaply counts on that length for the surname.
    void textBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("姓") << "姓"
                            << "奈々篠" << pixelsOf(1440, 1320, 1575, 360);
        QTest::newRow("名") << "名"
                            << "権兵衛" << pixelsOf(1440, 1800, 1575, 360);
    }
    void textBoxes() {
        QFETCH(QString, name);
        auto* box = window_->findChild<QLineEdit*>(name);
        QVERIFY(box);
        QTEST(box->text(), "text");
        QTEST(box->geometry(), "geometry");
        QCOMPARE(box->font().family(),
                 kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(box->font().pointSizeF(), 12.0);
        QVERIFY(!box->font().bold());
        // QLineEdit's own default limit is 32767 characters, which would cut the names of 90000
        // and 100000 characters that other tests put in.
        QCOMPARE(box->maxLength(), std::numeric_limits<int>::max());
    }

    // A name box whose text is too long to lay out and paint at OpenType's pace is laid out
    // without shaping, already when a paste brings such a text in, and holds its cursor still
    // while it has the focus; shaping and the platform's blinking return when the text
    // shortens, the blinking also when the focus leaves or the window goes, and the text
    // itself is never touched.
    void longNameLaidOutCheaply() {
        QStyleHints* hints = QGuiApplication::styleHints();
        // Read before the box gets a long text, since the flash time is one setting for the whole
        // application and the test later expects exactly this value back.
        const int platform = hints->cursorFlashTime();
        // Zero means a cursor that doesn't blink. On a platform that starts at zero, the checks
        // below could not tell a held cursor from a restored one.
        QVERIFY(platform > 0);
        auto* surname = child<QLineEdit>(window_.get(), "姓");
        auto* givenName = child<QLineEdit>(window_.get(), "名");
        // Three characters 30000 times make 90000.
        const QString longName = QStringLiteral("奈々篠").repeated(30000);
        // The style strategy is a set of flags, so the one bit is tested and other preferences in
        // the font don't matter.
        auto unshaped = [](const QLineEdit* box) {
            return (box->font().styleStrategy() & QFont::PreferNoShaping) != 0;
        };
        QVERIFY(!unshaped(surname));

        // The cursor is held still only for a box that has the focus, and the paste goes to the
        // focused widget, so the focus must have arrived before the key is sent.
        surname->setFocus();
        QTRY_VERIFY(surname->hasFocus());
        FontChangeWatch watch;
        // Watching starts just before the paste and ends right after it, so a font change from any
        // other step cannot reach the noted length.
        surname->installEventFilter(&watch);
        QGuiApplication::clipboard()->setText(longName);
        // With the old name selected, the paste replaces it, and the text must then equal the long
        // name exactly rather than end with it.
        surname->selectAll();
        pressOnFocus(Qt::Key_V, Qt::ControlModifier);
        surname->removeEventFilter(&watch);
        // QVERIFY reports just the expression on failure; QCOMPARE would try to put the long texts
        // into its message.
        QVERIFY(surname->text() == longName);
        QVERIFY(unshaped(surname));
        // The font changed while the box still held its short text.
        QCOMPARE(watch.lengthAtChange, qsizetype{3});
        QCOMPARE(hints->cursorFlashTime(), 0);
        QCOMPARE(surname->font().family(),
                 kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(surname->font().pointSizeF(), 12.0);

        // Font and blinking follow different rules: the flash time depends on which box has the
        // focus, the font on the length of the box's own text. The surname therefore stays
        // unshaped while the platform's blinking returns.
        givenName->setFocus();
        QTRY_VERIFY(givenName->hasFocus());
        QCOMPARE(hints->cursorFlashTime(), platform);
        QVERIFY(unshaped(surname));
        QVERIFY(!unshaped(givenName));
        surname->setFocus();
        QTRY_VERIFY(surname->hasFocus());
        QCOMPARE(hints->cursorFlashTime(), 0);
        // A text set by the program must have the same effect as typing or pasting, and at once:
        // the checks that follow don't wait for the event loop.
        surname->setText(QStringLiteral("短い"));
        QCOMPARE(hints->cursorFlashTime(), platform);
        QVERIFY(!unshaped(surname));
        // Brings the held cursor back, so that the window is destroyed in that state. The setting
        // outlives the window, and without a restore every other cursor in the application would
        // stay still.
        surname->setText(longName);
        QCOMPARE(hints->cursorFlashTime(), 0);
        QVERIFY(surname->text() == longName);
        window_.reset();
        QCOMPARE(hints->cursorFlashTime(), platform);
    }

    // A box with a long name paints the piece around its cursor, and a click or a drag finds
    // the character where the piece shows it; a double click takes the whole name.
    void longNamePaintedAroundItsCursor() {
        auto* surname = child<QLineEdit>(window_.get(), "姓");
        // The name has 90002 characters. Its ending differs from the repeated part.
        const QString longName = QStringLiteral("奈々篠").repeated(30000) + QStringLiteral("末尾");
        surname->setFocus();
        QTRY_VERIFY(surname->hasFocus());
        surname->setText(longName);
        // setText leaves the cursor behind the last character, so the piece to be painted is the
        // end of the name.
        QCOMPARE(surname->cursorPosition(), longName.size());

        // The end of the name shows: the box's text area holds ink of the text's colour.
        const QImage painted = surname->grab().toImage();
        const QColor ink = surname->palette().color(QPalette::Text);
        int inked = 0;
        // Four pixels are left out on each side to keep the box's border out of the count.
        for (int x = 4; x < painted.width() - 4; ++x) {
            for (int y = 4; y < painted.height() - 4; ++y) {
                // Only pixels of exactly the text's colour count; the blended edges of smoothed
                // glyphs do not.
                inked += QColor(painted.pixel(x, y)) == ink ? 1 : 0;
            }
        }
        // The box is 360 / 15 = 24 pixels high, so 16 rows are searched. A cursor line one pixel
        // wide could colour no more than 16 pixels, which leaves the limit of 20 to be passed by
        // glyphs.
        QVERIFY2(inked > 20, qPrintable(QStringLiteral("%1 pixels of text").arg(inked)));

        // A click near the left edge lands among the last characters, which the box shows.
        const QPoint left(6, surname->height() / 2);
        QTest::mouseClick(surname, Qt::LeftButton, Qt::NoModifier, left);
        const qsizetype clicked = surname->cursorPosition();
        // The box is 1575 / 15 = 105 pixels wide, room for a handful of 12-point characters. A
        // click measured from the start of the name would give a position near 0; one measured in
        // the painted piece falls shortly before the end.
        QVERIFY2(clicked > longName.size() - 100 && clicked < longName.size(),
                 qPrintable(QString::number(clicked)));

        // The press is at the point of the earlier click, so it must find the same character. That
        // holds only if the click did not move the painted piece, and the comparison of
        // selectionStart with clicked checks it.
        QTest::mousePress(surname, Qt::LeftButton, Qt::NoModifier, left);
        QTest::mouseMove(surname, QPoint(surname->width() - 4, surname->height() / 2));
        QTest::mouseRelease(surname, Qt::LeftButton, Qt::NoModifier,
                            QPoint(surname->width() - 4, surname->height() / 2));
        QVERIFY(surname->hasSelectedText());
        QCOMPARE(surname->selectionStart(), int(clicked));

        QTest::mouseDClick(surname, Qt::LeftButton, Qt::NoModifier, left);
        QVERIFY(surname->selectedText() == longName);
        QVERIFY(surname->text() == longName);
    }

    // Frame2 and Frame3 stand side by side: both start at 2400 twips and are 1575 high, in pixels
    // from 160 to 265 of the window's 271.
    void frames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Frame1") << "Frame1"
                                << "性別" << pixelsOf(3120, 1200, 1335, 1095);
        QTest::newRow("Frame2") << "Frame2"
                                << "何系？" << pixelsOf(120, 2400, 2895, 1575);
        QTest::newRow("Frame3") << "Frame3"
                                << "性格" << pixelsOf(3120, 2400, 1335, 1575);
    }
    void frames() {
        QFETCH(QString, name);
        auto* frame = window_->findChild<QGroupBox*>(name);
        QVERIFY(frame);
        QTEST(frame->title(), "caption");
        QTEST(frame->geometry(), "geometry");
        // The frames carry the window's own background colour, so no differently coloured panel
        // shows behind the options.
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(255, 255, 192));
    }

    // Positions are relative to the frame, not the window. Options follow each other every 240
    // twips, or 16 pixels: index 2 is at 240 + 480 = 720 twips, 48 pixels down. The gender options
    // are 20 pixels high and the others 17, so neighbours overlap by 4 pixels and by 1.
    void options_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("gothicBold");
        const char* genders[] = {"おとこ", "おかま", "おんな"};
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("性別 %d", i)
                << "性別"
                << "Frame1" << i << genders[i] << pixelsOf(120, 240 + 240 * i, 1095, 300) << true;
        }
        const char* leanings[] = {"どちらかといえば運動系", "どちらかといえば知識系",
                                  "どちらかといえば御笑い系", "どちらかといえば金持ち系",
                                  "どちらかといえばジャニーズ系"};
        // One width for each caption, in the same order as the captions; both arrays must keep
        // five entries for the loop.
        const int leaningWidths[] = {2175, 2175, 2295, 2295, 2655};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("何系 %d", i)
                << "何系"
                << "Frame2" << i << leanings[i]
                << pixelsOf(120, 240 + 240 * i, leaningWidths[i], 255) << false;
        }
        const char* temperaments[] = {"怒りんぼ", "楽観的", "悲観的", "敏感", "鈍感"};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("性格 %d", i) << "性格"
                                        << "Frame3" << i << temperaments[i]
                                        << pixelsOf(120, 240 + 240 * i, 975, 255) << false;
        }
    }
    void options() {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(bool, gothicBold);
        // The name is overloaded: with an argument it is the private helper that lists a group,
        // without one it is this test.
        const QList<QRadioButton*> all = this->options(group.toUtf8().constData());
        // A failed QVERIFY returns from the test, so the indexing on the next line stays in range.
        QVERIFY(index < all.size());
        QRadioButton* option = all[index];
        // The parent matters for more than position: by default, Qt lets radio buttons with the
        // same parent exclude one another, so an option in the wrong frame would join the wrong
        // group.
        QTEST(option->parentWidget()->objectName(), "frame");
        QTEST(option->text(), "caption");
        QTEST(option->geometry(), "geometry");
        // At the start the first option of each group is selected, and no other.
        QCOMPARE(option->isChecked(), index == 0);
        // Fonts are checked for the gender options alone, the only rows that set this column.
        if (gothicBold) {
            QCOMPARE(option->font().family(),
                     kokoro::toolkit::installedFamily(QStringLiteral("ＭＳ Ｐゴシック")));
            QCOMPARE(option->font().pointSizeF(), 12.0);
            QVERIFY(option->font().bold());
        }
    }

    // The design's fonts resolve to a real Mincho or Gothic face, never a Latin fallback.
    void fontsResolveToJapaneseFaces() {
        // QFont::family() gives the name that was asked for; QFontInfo gives the face that Qt
        // really found, which is what has to be Japanese.
        const QString mincho = QFontInfo(child<QLabel>(window_.get(), "タイトル")->font()).family();
        const QString gothic = QFontInfo(child<QLabel>(window_.get(), "Label1")->font()).family();
        // Windows names the MS P fonts in English outside Japanese Windows.
        QVERIFY2(mincho == "ＭＳ Ｐ明朝" || mincho == "MS PMincho" || mincho == "IPAPMincho",
                 qPrintable(mincho));
        QVERIFY2(gothic == "ＭＳ Ｐゴシック" || gothic == "MS PGothic" || gothic == "IPAPGothic",
                 qPrintable(gothic));
    }

    void startFocusAndTabOrder() {
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window_.get(), "姓"));
        // Seven presses lead from the surname box back to itself, so the list proves a closed
        // cycle with no further stop. A group takes one stop, at its selected option, not one for
        // each of its options.
        const QList<QWidget*> expected{child<QLineEdit>(window_.get(), "名"),
                                       options("性別")[0],
                                       options("何系")[0],
                                       options("性格")[0],
                                       child<QPushButton>(window_.get(), "診断"),
                                       child<QPushButton>(window_.get(), "終了"),
                                       child<QLineEdit>(window_.get(), "姓")};
        for (QWidget* next : expected) {
            pressOnFocus(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Tab enters a group at its selected option, whichever that is.
    void tabEntersGroupAtSelectedOption() {
        // The options are selected by the program and without focus, so the place where Tab enters
        // must follow the selection itself, not the arrow keys.
        options("性別")[2]->setChecked(true);
        options("何系")[3]->setChecked(true);
        child<QLineEdit>(window_.get(), "名")->setFocus();
        pressOnFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), options("性別")[2]);
        pressOnFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), options("何系")[3]);
        // Going backwards must also land on the selected option of the previous group, not on its
        // last.
        pressOnFocus(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), options("性別")[2]);
    }

    void arrowsMoveSelectionWithinGroup() {
        QList<QRadioButton*> genders = options("性別");
        genders[0]->setFocus();
        pressOnFocus(Qt::Key_Down);
        QVERIFY(genders[1]->isChecked());
        QCOMPARE(QApplication::focusWidget(), genders[1]);
        pressOnFocus(Qt::Key_Down);
        QVERIFY(genders[2]->isChecked());
        pressOnFocus(Qt::Key_Up);
        QVERIFY(genders[1]->isChecked());
        // A selection moved in one group must leave the others alone.
        QVERIFY(options("何系")[0]->isChecked());
        QCOMPARE(window_->selectedGender(), Gender::Okama);
    }

    // As the platform's option groups do: Up and Left the previous option, Down and Right the
    // next, within the group and wrapping at its ends; the focus goes with the selection, and
    // only the newly selected option takes Tab.
    void arrowKeysInGroups_data() {
        // The key travels as an int because the column has that type; its name serves only to make
        // the row's title readable, as in "性別 2 Down".
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        const struct {
            const char* group;
            int from;
            Qt::Key key;
            const char* keyName;
            int to;
        } cases[] = {
            {"性別", 0, Qt::Key_Down, "Down", 1},   {"性別", 0, Qt::Key_Right, "Right", 1},
            {"性別", 1, Qt::Key_Up, "Up", 0},       {"性別", 1, Qt::Key_Left, "Left", 0},
            {"性別", 2, Qt::Key_Down, "Down", 0},   {"性別", 2, Qt::Key_Right, "Right", 0},
            {"性別", 0, Qt::Key_Up, "Up", 2},       {"性別", 0, Qt::Key_Left, "Left", 2},
            {"何系", 2, Qt::Key_Right, "Right", 3}, {"何系", 1, Qt::Key_Right, "Right", 2},
            {"何系", 3, Qt::Key_Left, "Left", 2},   {"何系", 4, Qt::Key_Left, "Left", 3},
            {"何系", 4, Qt::Key_Down, "Down", 0},   {"何系", 0, Qt::Key_Up, "Up", 4},
            {"性格", 0, Qt::Key_Right, "Right", 1}, {"性格", 3, Qt::Key_Left, "Left", 2},
            {"性格", 4, Qt::Key_Right, "Right", 0}, {"性格", 0, Qt::Key_Left, "Left", 4},
        };
        // Wrapping is covered in both sizes of group: with three options Down leads from 2 to 0
        // and Up from 0 to 2, with five from 4 to 0 and from 0 to 4.
        for (const auto& row : cases) {
            QTest::addRow("%s %d %s", row.group, row.from, row.keyName)
                << QString::fromUtf8(row.group) << row.from << int(row.key) << row.to;
        }
    }
    void arrowKeysInGroups() {
        QFETCH(QString, group);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        const QList<QRadioButton*> group_options = options(group.toUtf8().constData());
        // Selection and focus both start on the same option, so the checks can show that the key
        // moved the two together.
        group_options[from]->setChecked(true);
        group_options[from]->setFocus();
        pressOnFocus(static_cast<Qt::Key>(key));
        QVERIFY(group_options[to]->isChecked());
        QCOMPARE(QApplication::focusWidget(), group_options[to]);
        for (int index = 0; index < group_options.size(); ++index) {
            // StrongFocus accepts Tab and clicks, ClickFocus only clicks. After Down from 2 in a
            // group of three, option 0 must have the first policy and options 1 and 2 the second.
            QCOMPARE(group_options[index]->focusPolicy(),
                     index == to ? Qt::StrongFocus : Qt::ClickFocus);
        }
        // The other groups keep their first option.
        for (const char* other : {"性別", "何系", "性格"}) {
            if (QString::fromUtf8(other) != group) {
                QVERIFY(options(other)[0]->isChecked());
            }
        }
    }

    void enterAndEscape_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("diagnoses");
        QTest::addColumn<bool>("closes");
        const QStringList focusable{"姓", "名", "性別", "何系", "性格", "診断", "終了"};
        // Seven places for the focus and three keys give 21 rows. The two Enter keys expect the
        // same result; the place changes it only on 終了, where Enter closes and does not diagnose.
        for (const QString& name : focusable) {
            const bool onQuit = name == "終了";
            QTest::addRow("Enter in %s", qPrintable(name))
                << name << int(Qt::Key_Return) << !onQuit << onQuit;
            QTest::addRow("keypad Enter in %s", qPrintable(name))
                << name << int(Qt::Key_Enter) << !onQuit << onQuit;
            QTest::addRow("Esc in %s", qPrintable(name))
                << name << int(Qt::Key_Escape) << false << true;
        }
    }
    // Enter presses 診断 unless another button has the focus; Esc presses 終了 from anywhere.
    void enterAndEscape() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        // Both spies must exist before the key is sent, as they count just the signals emitted
        // from then on.
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);
        QSignalSpy closing(window_.get(), &InputWindow::closing);
        // The name in the row is either a group or a single control. For a group the first option
        // takes the focus, being the selected one in a new window; otherwise the widget is looked
        // up by name.
        const QList<QRadioButton*> group = options(focus.toUtf8().constData());
        QWidget* target = group.isEmpty() ? window_->findChild<QWidget*>(focus) : group[0];
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        // A real keypad Enter arrives with the keypad modifier, so the test sends it that way.
        pressOnFocus(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Exactly one signal counts as a press, so a key that fired the button twice would fail
        // the rows that expect a diagnosis.
        QTEST(diagnosed.count() == 1, "diagnoses");
        QTEST(closing.count() == 1, "closes");
    }

    // Each row must come back unchanged: nothing trimmed, markup taken as plain characters, emoji
    // whole although UTF-16 needs two units for each code point, and a text above QLineEdit's
    // usual limit at full length.
    void readProfileTakesInputsExactly_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::newRow("opening names") << "奈々篠"
                                       << "権兵衛";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("spaces kept") << " 山田 "
                                     << "  太郎";
        QTest::newRow("markup") << "<b>x</b>"
                                << "A&B";
        QTest::newRow("emoji") << "😀👍🏽"
                               << "\xF0\x9F\x98\x80";
        QTest::newRow("100000 characters") << QString(100000, QChar(u'長')) << "x";
    }
    void readProfileTakesInputsExactly() {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        child<QLineEdit>(window_.get(), "姓")->setText(surname);
        child<QLineEdit>(window_.get(), "名")->setText(givenName);
        // The choices 1, 4 and 2 differ from each other and from the starting 0, so a group that
        // is mixed up with another or not read at all shows in the profile.
        options("性別")[1]->setChecked(true);
        options("何系")[4]->setChecked(true);
        options("性格")[2]->setChecked(true);
        const kokoro::engine::Profile profile = window_->readProfile();
        QCOMPARE(toQString(profile.surname), surname);
        QCOMPARE(toQString(profile.givenName), givenName);
        QCOMPARE(profile.gender, Gender::Okama);
        QCOMPARE(profile.leaning, Leaning::Idol);
        QCOMPARE(profile.temperament, Temperament::Pessimistic);
    }

    // Nothing is touched before reading, so this ties index 0 of each group to its engine value:
    // male, athletic and hot-tempered.
    void startChoices() {
        const kokoro::engine::Profile profile = window_->readProfile();
        QCOMPARE(profile.gender, Gender::Male);
        QCOMPARE(profile.leaning, Leaning::Athletic);
        QCOMPARE(profile.temperament, Temperament::HotTempered);
        QCOMPARE(window_->selectedGender(), Gender::Male);
    }

    // The diagnosis reads the boxes when 診断 is pressed, and draws four numbers.
    void diagnoseUsesCurrentInputs() {
        // Changed after the window opened, so a name remembered from loading would show in the
        // result. The given name keeps its opening text, and the full name joins the two with a
        // space.
        child<QLineEdit>(window_.get(), "姓")->setText("林");
        QSignalSpy diagnosed(window_.get(), &InputWindow::diagnosed);
        // Taking the count first leaves out any draws made before the press, and only the
        // difference is compared.
        const std::size_t before = window_.source().draws();
        child<QPushButton>(window_.get(), "診断")->click();
        QCOMPARE(diagnosed.count(), 1);
        QCOMPARE(window_.source().draws() - before, std::size_t(4));
        // The first index picks the signal, the second its argument, which the spy keeps as a
        // QVariant.
        const auto diagnosis = diagnosed[0][0].value<kokoro::engine::Diagnosis>();
        QCOMPARE(toQString(diagnosis.fullName), QStringLiteral("林 権兵衛"));
    }

    // Loading the window seeds the source from the clock: it leaves the default sequence.
    void loadSeedsTheSource() {
        // This test uses its own source and window, not window_. The source is declared first, so
        // it is destroyed after the window that was given it.
        kokoro::engine::RandomSource seeded;
        InputWindow window(seeded);
        kokoro::engine::RandomSource unseeded;
        bool differs = false;
        // One differing number out of four is enough, so a chance match in a single draw does no
        // harm. After the first difference the short-circuit stops further draws.
        for (int i = 0; i < 4; ++i) {
            differs = differs || seeded.next() != unseeded.next();
        }
        QVERIFY(differs);
    }
};

// Creates the application object and runs the slots. The class is declared in a source file, so
// the moc output has to be included below it.
QTEST_MAIN(InputWindowTest)
#include "tst_input_window.moc"
