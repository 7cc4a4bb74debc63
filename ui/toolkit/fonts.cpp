// The fonts of the tables: a family asked for by name, its size in points and its weight.
#include "fonts.h"

#include <QApplication>

namespace kokoro::ui {

QFont makeFont(const FontStyle& row) {
    QFont font = QApplication::font();
    if (row.family) {
        font.setFamilies({QString::fromUtf8(row.family)});
        font.setPointSizeF(row.points);
        font.setBold(row.bold);
    }
    return font;
}

} // namespace kokoro::ui
