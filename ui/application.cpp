// The Qt application of the program: its set-up, and the boundary that no error crosses.
#include "application.h"

#include "toolkit.h"

#include <QFontDatabase>
#include <QIcon>

#include <stdexcept>

namespace kokoro::ui {

namespace {

// Without a font for Japanese every text of the windows is drawn as boxes; say why once.
void warnWithoutJapaneseFont() {
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
        qWarning("kokoromitoosu: no Japanese font is installed, so the windows' texts show as "
                 "boxes; install fonts-ipafont-mincho and fonts-ipafont-gothic");
    }
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kokoromitoosu"));
    setApplicationVersion(QStringLiteral(KOKORO_VERSION));
    setOrganizationName(QStringLiteral("kokoromitoosu"));
    setDesktopFileName(QStringLiteral(KOKORO_APP_ID));
    setWindowIcon(programIcon());
    setUpApplication();
    warnWithoutJapaneseFont();
}

// The last resort: an error that escaped an event's handler (a failed allocation while
// painting, say) is reported here instead of ending the program. The commands themselves
// catch their errors where they run, in guarded(), before they cross Qt's frames.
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
