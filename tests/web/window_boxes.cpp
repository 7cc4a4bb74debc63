// Writes the desktop windows' boxes at 96 dots an inch, for the web page's test to hold its own
// boxes against: each window's client size and every named control's place in its window or
// frame and where each text in them starts, after one diagnosis and one issued card, as JSON on
// standard output.
#include "application.h"
#include "program_driver.h"
#include "text_label.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <cstdio>
#include <optional>

namespace {

// Where a text laid out in the given rectangle with the given alignment starts: its leading
// edge and its baseline.
QPoint laidOutAt(const QWidget* widget, const QRect& rect, int alignment, const QString& text) {
    const QFontMetrics metrics(widget->font());
    const QRect laidOut =
        widget->style()->itemTextRect(metrics, rect, alignment, widget->isEnabled(), text);
    return {laidOut.left(), laidOut.top() + metrics.ascent()};
}

// Where a control's text starts, in its own coordinates, as its style draws it; none for a
// control without text of its own.
std::optional<QPoint> textOrigin(QWidget* child) {
    if (const auto* label = qobject_cast<const kokoro::toolkit::TextLabel*>(child)) {
        return label->textOrigin();
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(child)) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const QRect contents =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        return laidOutAt(option, contents, Qt::AlignLeft | Qt::AlignVCenter, option->text());
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(child)) {
        QStyleOptionGroupBox style;
        style.initFrom(frame);
        style.text = frame->title();
        style.lineWidth = 1;
        style.textAlignment = frame->alignment();
        style.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &style,
                                                           QStyle::SC_GroupBoxLabel, frame);
        return laidOutAt(frame, title, Qt::AlignLeft | int(frame->alignment()), frame->title());
    }
    if (auto* box = qobject_cast<QLineEdit*>(child)) {
        // The cursor at the start stands five pixels left of the text, on the line's top.
        box->setCursorPosition(0);
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return QPoint(cursor.left() + 5, cursor.top() + QFontMetrics(box->font()).ascent());
    }
    return std::nullopt;
}

QJsonObject boxesOf(const QWidget* window) {
    QJsonArray controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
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
        // Where its text starts: its leading edge and its baseline, in the same coordinates.
        if (const std::optional<QPoint> origin = textOrigin(child)) {
            const QPoint at = *origin + box.topLeft();
            control.insert("text", QJsonArray{at.x(), at.y()});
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
    kokoro::engine::RandomSource source;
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
