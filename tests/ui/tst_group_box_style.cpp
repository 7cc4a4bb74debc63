// Tests of the windows' style: the group boxes' frame as Fusion draws it, without image plugins.
#include "group_box_style.h"
#include "program.h"
#include "program_driver.h"
#include "window_test_support.h"

#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleFactory>

#include <memory>

namespace {

// Whether any of Qt's image-format plugins is mapped into this process.
bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The maps file lists the path of each library mapped into the process, and Qt keeps its
    // image-format plugins in a folder named imageformats. A file that cannot be opened also gives
    // false, so the caller first checks that it exists.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// A group box of the input window's kind in a style, as it paints on its cream ground.
QImage paintedBox(QStyle* style, const QString& title, const QFont& font, bool checkable) {
    QGroupBox box(title);
    box.setStyle(style);
    box.setFont(font);
    box.setCheckable(checkable);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    box.setPalette(palette);
    // Without this the box would leave its ground unpainted and the cream Window colour would not
    // show in the picture.
    box.setAutoFillBackground(true);
    auto* option = new QRadioButton(QStringLiteral("おとこ"), &box);
    // A style set on a widget does not pass to its children, so the option needs it set as well.
    // Neither widget owns the style; the caller keeps it alive during the call.
    option->setStyle(style);
    option->move(8, 24);
    box.resize(121, 97);
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, which the plugin test relies
// on.
class GroupBoxStyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    // First, before Fusion's own frame below loads the plugins into this process.
    void inputWindowPaintsWithoutImagePlugins() {
        if (!QFile::exists(QStringLiteral("/proc/self/maps"))) {
            QSKIP("no /proc/self/maps to read the loaded libraries from");
        }
        // Checked before the program starts, so that a plugin found afterwards must have come from
        // starting or painting the window.
        QVERIFY(!imagePluginLoaded());
        ScriptedSource source = ScriptedSource::thenZeros();
        const std::unique_ptr<kokoro::ui::Program> program =
            kokoro::testing::startedProgram(source);
        QVERIFY(QTest::qWaitForWindowExposed(program->inputWindow()));
        // Grabbing renders the whole window here and now, so the check below follows a complete
        // paint.
        QVERIFY(!program->inputWindow()->grab().isNull());
        QVERIFY(!imagePluginLoaded());
    }

    void framesAsFusion_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("checkable");
        const QFont gothic = QApplication::font();
        QFont large = gothic;
        large.setPointSize(20);
        QFont bold = gothic;
        bold.setBold(true);
        QTest::newRow("title in the windows' font") << QStringLiteral("性別") << gothic << false;
        QTest::newRow("title taller than an option's circle")
            << QStringLiteral("何系？") << large << false;
        QTest::newRow("bold title") << QStringLiteral("性格") << bold << false;
        QTest::newRow("checkable") << QStringLiteral("性別") << gothic << true;
        QTest::newRow("no title") << QString() << gothic << false;
        // A checkable box still has its check box to draw when the title is empty.
        QTest::newRow("no title, checkable") << QString() << gothic << true;
    }
    void framesAsFusion() {
        QFETCH(QString, title);
        QFETCH(QFont, font);
        QFETCH(bool, checkable);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        kokoro::toolkit::GroupBoxStyle ours;
        const QImage expected = paintedBox(fusion.get(), title, font, checkable);
        const QImage painted = paintedBox(&ours, title, font, checkable);
        // Compared first, so that differing sizes are reported with their numbers; the pixels must
        // then match exactly, with no tolerance.
        QCOMPARE(painted.size(), expected.size());
        QVERIFY(painted == expected);
    }
};

QTEST_MAIN(GroupBoxStyleTest)
#include "tst_group_box_style.moc"
