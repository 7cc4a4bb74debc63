// The fonts that the program may bring along, on Windows: its package carries the IPA P fonts.
#include "bundled_fonts.h"

#include "file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <algorithm>

namespace kokoro::platform {

void addBundledFonts(const QList<BundledFont>& fonts) {
    // A Windows outside Japan has the MS P fonts only with its optional Japanese fonts, and
    // then by their English names, which Qt also knows them by.
    const QString folder = executableFolder() + QDir::separator() + QStringLiteral("fonts");
    QStringList missing;
    for (const BundledFont& font : fonts) {
        const bool present =
            std::any_of(font.standsInFor.begin(), font.standsInFor.end(),
                        [](const QString& family) { return QFontDatabase::hasFamily(family); });
        if (present) {
            continue;
        }
        const QString file = folder + QDir::separator() + font.fileName;
        if (QFontDatabase::addApplicationFont(file) < 0) {
            missing.append(file);
        }
    }
    if (!missing.isEmpty() && QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
        qWarning("%s: no Japanese font is installed and %s cannot be read, so the windows' "
                 "texts show as boxes",
                 qPrintable(QCoreApplication::applicationName()),
                 qPrintable(missing.join(QStringLiteral(", "))));
    }
}

} // namespace kokoro::platform
