// The fonts of the tables: a family asked for by name, its size in points and its weight.
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>

namespace kokoro::toolkit {

namespace {

QHash<QString, QString>& chosenFamilies() {
    static QHash<QString, QString> chosen;
    return chosen;
}

// The candidate the font database lists, in the database's own spelling, or an empty string.
QString firstListed(const QStringList& candidates) {
    const QStringList listed = QFontDatabase::families();
    for (const QString& candidate : candidates) {
        for (const QString& family : listed) {
            if (family.compare(candidate, Qt::CaseInsensitive) == 0) {
                return family;
            }
        }
    }
    return QString();
}

} // namespace

void chooseInstalledFamilies(const QStringList& families) {
    chosenFamilies().clear();
    for (const QString& family : families) {
        const QString listed = firstListed(QStringList{family} + QFont::substitutes(family));
        // Without any of them Qt's own matching, substitutes and fallbacks do what they can.
        if (!listed.isEmpty()) {
            chosenFamilies().insert(family, listed);
        }
    }
}

QString installedFamily(const QString& family) {
    return chosenFamilies().value(family, family);
}

QFont makeFont(const FontStyle& row) {
    QFont font = QApplication::font();
    if (row.family) {
        font.setFamilies({installedFamily(QString::fromUtf8(row.family))});
        font.setPointSizeF(row.points);
        font.setBold(row.bold);
    }
    return font;
}

} // namespace kokoro::toolkit
