// The Qt application of the program: its set-up, and the boundary that no error crosses.
#pragma once

#include <QApplication>

namespace kokoro::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // An error that escapes an event handler is reported in a box instead of ending the
    // program, since Qt leaves an exception leaving an event handler undefined.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kokoro::ui
