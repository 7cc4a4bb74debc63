// What the browser needs before the first window: the page's fonts and its input-method glue.
#include "platform_start.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace kokoro::ui {

namespace {

// The page writes the fonts it fetched into this folder before the program starts.
const QString PageFontFolder = QStringLiteral("/fonts");

void addPageFonts() {
    const QDir folder(PageFontFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(folder.filePath(name)) < 0) {
            qWarning("kokoromitoosu: the page's font %s is not a font", qUtf8Printable(name));
        }
    }
}

void sendToFocus(QInputMethodEvent& event) {
    if (QObject* target = QGuiApplication::focusObject()) {
        QCoreApplication::sendEvent(target, &event);
    }
}

// Qt's browser platform has no input method of its own: the page's hidden text element takes
// the browser's composition, and these hand it to the focused box as a desktop input method
// would, the text being converted underlined with the cursor at its end.
void composeText(const std::wstring& composed) {
    const QString text = QString::fromStdWString(composed);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QInputMethodEvent event(text, {{QInputMethodEvent::TextFormat, 0, int(text.size()), underlined},
                                   {QInputMethodEvent::Cursor, int(text.size()), 1, {}}});
    sendToFocus(event);
}

void commitText(const std::wstring& committed) {
    QInputMethodEvent event;
    event.setCommitString(QString::fromStdWString(committed));
    sendToFocus(event);
}

// Tells the page whether the focus is on a box that takes typed text, so that the page gives
// the browser's focus to its text element (where input methods and phone keyboards send their
// text) or back to the canvas.
void callPage(const char* function, bool argument) {
    const emscripten::val page = emscripten::val::global("kokoroPage");
    if (!page.isUndefined() && !page.isNull()) {
        page.call<void>(function, argument);
    }
}

void tellPageWhereTextGoes(QObject* focus) {
    bool wantsText = false;
    if (focus) {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        wantsText = query.value(Qt::ImEnabled).toBool();
    }
    callPage("textWanted", wantsText);
}

// In the browser the event loop never returns to the program's entry, which would end the
// process: once the program has hidden its last window, the page says that it has ended.
class ProgramEndWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QTimer::singleShot(0, this, [] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                if (std::none_of(windows.begin(), windows.end(),
                                 [](const QWidget* window) { return window->isVisible(); })) {
                    callPage("programEnded", true);
                }
            });
        }
        return false;
    }
};

// The browser's window system would open every window at the canvas's top-left corner, one
// over the other: each window gets a place of its own there instead, the first to open on the
// left, the next two beside it, one above the other, and keeps it when it opens again.
class WindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowType() != Qt::Window) {
            return false;
        }
        const QString name = window->objectName();
        if (!places_.contains(name)) {
            places_.insert(name,
                           Places[std::min<qsizetype>(places_.size(), std::size(Places) - 1)]);
        }
        // Once shown: the platform places a window on its first show, after this event.
        const QPoint place = places_.value(name);
        QTimer::singleShot(0, window, [window, place] { window->move(place); });
        return false;
    }

private:
    static constexpr QPoint Places[] = {{16, 40}, {400, 40}, {400, 290}};
    QHash<QString, QPoint> places_;
};

QJsonObject rectangle(const QRect& rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

// The text of the box that has the focus, as its input method sees it.
QString focusText() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) {
        return QString();
    }
    QInputMethodQueryEvent query(Qt::ImSurroundingText);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImSurroundingText).toString();
}

// The windows shown, with their client areas and frames on the canvas, and the control
// that has the focus with its text: what the page's tests look at.
std::string shownWindows() {
    QJsonArray windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        windows.append(QJsonObject{{"name", window->objectName()},
                                   {"title", window->windowTitle()},
                                   {"client", rectangle(window->geometry())},
                                   {"frame", rectangle(window->frameGeometry())},
                                   {"active", window->isActiveWindow()}});
    }
    const QWidget* focus = QApplication::focusWidget();
    const QJsonObject shown{{"windows", windows},
                            {"focus", focus ? focus->objectName() : QString()},
                            {"focusText", focusText()}};
    return QJsonDocument(shown).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

void preparePlatform() {
    addPageFonts();
    QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, qGuiApp,
                     &tellPageWhereTextGoes);
    qApp->installEventFilter(new ProgramEndWatch(qApp));
    qApp->installEventFilter(new WindowPlacement(qApp));
}

EMSCRIPTEN_BINDINGS(kokoromitoosu_page) {
    emscripten::function("composeText", &composeText);
    emscripten::function("commitText", &commitText);
    emscripten::function("shownWindows", &shownWindows);
}

} // namespace kokoro::ui
