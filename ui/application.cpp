// The Qt application of the program: its set-up, its icon, and how its errors are reported.
#include "application.h"

#include "accessible_factory.h"
#include "bundled_fonts.h"
#include "design_fonts.h"
#include "ending_signals.h"
#include "fonts.h"
#include "group_box_style.h"
#include "guarded.h"
#include "pictures.h"
#include "returned_focus.h"
#include "text_fitting.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <chrono>
#include <stdexcept>

namespace kokoro::ui {

namespace {

// How long the program may take to close down after SIGTERM, SIGHUP or SIGINT before it is
// ended all the same: beyond the wait of a followed print and of an unfinished save.
constexpr int SignalEndSeconds = 30;

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kokoromitoosu"));
    setApplicationVersion(QStringLiteral(KOKORO_VERSION));
    setOrganizationName(QStringLiteral("kokoromitoosu"));
    setDesktopFileName(QStringLiteral(KOKORO_APP_ID));
    setWindowIcon(programIcon());
    setUpApplication();
    // Ended by a signal, the program closes down as when the user ends it: a followed print
    // ends its subscriptions on the server, an unfinished save removes what it wrote.
    platform::endOnSignals(std::chrono::seconds(SignalEndSeconds));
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

void setUpApplication() {
    // The program reads and writes no settings, but Qt's file dialog reads and keeps its history
    // in the user's QtProject.conf: Qt's settings files are looked for below a path that is a
    // file, where none can be read or made. (On Windows Qt's native settings are the registry,
    // which this does not move: there the program shows Windows' own dialog without Qt's.)
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
        }
    }

    // The IPA P fonts have the MS P fonts' proportional kana and kanji; Windows' package brings
    // them along for a Windows without its Japanese fonts.
    platform::addBundledFonts({{{QString::fromUtf8(Mincho), QStringLiteral("MS PMincho")},
                                QStringLiteral("ipamp.ttf"),
                                QStringLiteral("fonts-ipafont-mincho")},
                               {{QString::fromUtf8(Gothic), QStringLiteral("MS PGothic")},
                                QStringLiteral("ipagp.ttf"),
                                QStringLiteral("fonts-ipafont-gothic")}});
    // Windows in other languages than Japanese lists the MS P fonts by their English names.
    // Where the design's Windows fonts are absent, the IPA P fonts stand in for them; Windows'
    // own Japanese fonts come next, then the other CJK fonts of Linux, which only keep Japanese
    // from turning into boxes.
    QFont::insertSubstitutions(QString::fromUtf8(Mincho),
                               {"MS PMincho", "IPAPMincho", "Yu Mincho", "MS Mincho", "Yu Gothic",
                                "Meiryo", "MS Gothic", "IPAMincho", "Noto Serif CJK JP",
                                "Noto Sans CJK JP", "IPAPGothic"});
    QFont::insertSubstitutions(QString::fromUtf8(Gothic),
                               {"MS PGothic", "IPAPGothic", "Yu Gothic", "Meiryo", "MS Gothic",
                                "IPAGothic", "Noto Sans CJK JP", "VL PGothic"});
    toolkit::chooseInstalledFamilies({QString::fromUtf8(Mincho), QString::fromUtf8(Gothic)});
    // The design's fonts and the IPA P fonts share the proportional kana the windows were
    // sized for: texts in them are never condensed to fit.
    toolkit::setDesignedFaces({QString::fromUtf8(Mincho), QString::fromUtf8(Gothic),
                               QStringLiteral("MS PMincho"), QStringLiteral("MS PGothic"),
                               QStringLiteral("IPAPMincho"), QStringLiteral("IPAPGothic")});

    // Fusion paints a button in its palette colour, which the graphical buttons need.
    QApplication::setStyle(new toolkit::GroupBoxStyle);
    QApplication::setFont(
        QFont(toolkit::installedFamily(QString::fromUtf8(design::WindowFont.family)),
              design::WindowFont.points));

    // Before any widget is made: Qt's own reading of a line edit hangs the program when a
    // screen reader asks for a word, and Qt keeps the first reading it makes of a widget.
    toolkit::installAccessibleFactory();
    toolkit::announceReturnedFocus();

    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

QIcon programIcon() {
    return toolkit::pixelArtIcon({QStringLiteral(":/icons/input-window.xpm")});
}

} // namespace kokoro::ui
