// The fonts of the tables: a family asked for by name, its size in points and its weight.
#pragma once

#include <QFont>

namespace kokoro::ui {

// A font of the tables: a family asked for by name (nullptr for the window's default font).
struct FontStyle {
    const char* family = nullptr;
    double points = 0;
    bool bold = false;
};
QFont makeFont(const FontStyle&);

} // namespace kokoro::ui
