// The Qt application of the program: its set-up, and the boundary that no error crosses.
#include "application.h"

#include "toolkit.h"

#include <QIcon>

#include <stdexcept>

namespace kokoro::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kokoromitoosu"));
    setApplicationVersion(QStringLiteral(KOKORO_VERSION));
    setOrganizationName(QStringLiteral("kokoromitoosu"));
    setDesktopFileName(QStringLiteral(KOKORO_APP_ID));
    setWindowIcon(programIcon());
    setUpApplication();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(activeWindow(), error);
    } catch (...) {
        reportError(activeWindow(), std::runtime_error("unknown error"));
    }
    return false;
}

} // namespace kokoro::ui
