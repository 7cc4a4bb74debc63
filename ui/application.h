// The Qt application of the program: its set-up, its icon, and how its errors are reported.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace kokoro::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // An error that escapes an event handler is reported in a box instead of ending the
    // program, since Qt leaves an exception leaving an event handler undefined.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's two fonts, asked for by these names; setUpApplication() maps them onto the
// fonts that the system has.
inline constexpr const char* Mincho = "ＭＳ Ｐ明朝";
inline constexpr const char* Gothic = "ＭＳ Ｐゴシック";

// Maps the design's fonts onto the fonts this system has, and sets the program's style,
// default font and Qt's own Japanese texts. Call once, before any window is made.
void setUpApplication();

// The program's own icon, which the input window bears too: the one 32-pixel face. The desktop
// gets its sized renderings from the icon theme instead.
QIcon programIcon();

// Reports an error that ended an event, in a box, and lets the program go on.
void reportError(QWidget* parent, const std::exception&);

// Wraps an event handler so that an error raised inside it is reported, not fatal. This is
// the boundary for the handlers that run the program's commands: Qt defines what happens to an
// exception thrown from a slot only when the slot itself handles it, since Qt's own frames
// between the signal and the event loop are not unwound safely. The application's notify()
// stays as the last resort for anything that escapes an event all the same.
template <typename Handler> auto guarded(QWidget* window, Handler handler) {
    return [window = QPointer<QWidget>(window), handler]() {
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(window, error);
        }
    };
}

} // namespace kokoro::ui
