// The fonts that the program may bring along for the families its windows ask for.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kokoro::platform {

// A font file of the program's own, in the folder "fonts" beside the executable, the families
// it stands in for where the system has none of them, and the system package that has it.
struct BundledFont {
    QStringList standsInFor;
    QString fileName;
    QString systemPackage;
};

// Makes each bundled font usable where the system lacks every family it stands in for, and
// says on stderr when the windows would still have no Japanese font. Windows' package carries
// the files; on Linux the fonts come from the system packages, which the warning names.
// Call once, before any window is made.
void addBundledFonts(const QList<BundledFont>& fonts);

} // namespace kokoro::platform
