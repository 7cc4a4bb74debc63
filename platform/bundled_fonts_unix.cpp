// The fonts that the program may bring along, on Linux: none, its package depends on them.
#include "bundled_fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace kokoro::platform {

void addBundledFonts(const QList<BundledFont>& fonts) {
    // Without a font for Japanese every text of the windows is drawn as boxes; say why once.
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
        QStringList packages;
        for (const BundledFont& font : fonts) {
            packages.append(font.systemPackage);
        }
        qWarning("%s: no Japanese font is installed, so the windows' texts show as boxes; "
                 "install %s",
                 qPrintable(QCoreApplication::applicationName()),
                 qPrintable(packages.join(QStringLiteral(" and "))));
    }
}

} // namespace kokoro::platform
