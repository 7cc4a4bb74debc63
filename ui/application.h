// The Qt application of the program: its set-up, its icon, and its last resort for errors.
#pragma once

#include <QApplication>
#include <QIcon>

namespace kokoro::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // An error that escapes an event handler is reported in a box instead of ending the
    // program, since Qt leaves an exception leaving an event handler undefined.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Maps the design's fonts onto the fonts this system has, and sets the program's style,
// default font and Qt's own Japanese texts. Call once, before any window is made.
void setUpApplication();

// The program's own icon, which the input window bears too: the one 32-pixel face. The desktop
// gets its sized renderings from the icon theme instead.
QIcon programIcon();

} // namespace kokoro::ui
