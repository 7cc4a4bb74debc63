// Writes the desktop windows' boxes at 96 dots an inch, for the web page's test to hold its own
// boxes against: each window's client size and every named control's place in its window or
// frame and where each label's text starts, after one diagnosis and one issued card, as JSON on
// standard output.
#include "application.h"
#include "program_driver.h"
#include "text_label.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QJsonObject boxesOf(const QWidget* window) {
    QJsonArray controls;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;
        }
        const auto* option = qobject_cast<const QAbstractButton*>(child);
        const int index = option && option->group()
                              ? option->group()->id(const_cast<QAbstractButton*>(option))
                              : -1;
        const QRect box = child->geometry();
        QJsonObject control{{"name", name},
                            {"index", index},
                            {"box", QJsonArray{box.x(), box.y(), box.width(), box.height()}}};
        // A label's text: its leading edge and its baseline, in the same coordinates.
        if (const auto* label = qobject_cast<const kokoro::toolkit::TextLabel*>(child)) {
            const QPoint origin = label->textOrigin() + box.topLeft();
            control.insert("text", QJsonArray{origin.x(), origin.y()});
        }
        controls.append(control);
    }
    return QJsonObject{{"name", window->objectName()},
                       {"width", window->width()},
                       {"height", window->height()},
                       {"controls", controls}};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kokoro::ui::Application application(argc, argv);
    kokoro::RandomSource source;
    const auto program = kokoro::testing::startedProgram(source);
    const kokoro::testing::ProgramDriver driver(*program);
    driver.diagnose();
    driver.issueCard();
    kokoro::testing::ProgramDriver::settle();
    const QJsonArray windows{boxesOf(driver.input()), boxesOf(program->resultWindow()),
                             boxesOf(program->cardWindow())};
    const QByteArray json = QJsonDocument(windows).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    return 0;
}
