// How an error raised by one of the program's commands is reported: in a box, the program going on.
#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>

namespace kokoro::ui {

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
