// The fonts of the tables: a family asked for by name, its size in points and its weight.
#pragma once

#include "design_rows.h"

#include <QFont>
#include <QStringList>

namespace kokoro::toolkit {

// A font of the tables: a family asked for by name (nullptr for the window's default font).
using design::FontStyle;
QFont makeFont(const FontStyle&);

// Chooses, once the font substitutions are set, the family each of these families is drawn in:
// the family itself where the system has it, else the first of its substitutes that the system
// has. makeFont() then asks for that family. Asking for a family the system lacks makes Qt look
// up fontconfig's fallback fonts for it and again for its stand-in, for every script of every
// text (Han, kana, Latin), before anything is drawn; a family the system has, with no
// substitutes, looks up its fallbacks only for a character that it lacks.
void chooseInstalledFamilies(const QStringList& families);

// The family that chooseInstalledFamilies() chose for a family, or the family itself.
QString installedFamily(const QString& family);

} // namespace kokoro::toolkit
