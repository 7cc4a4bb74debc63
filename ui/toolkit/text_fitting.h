// How a one-line text of a fixed box is laid out: the piece it shows, its baseline, its width.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kokoro::toolkit {

// The start of a text that reaches past a box of this width, or the whole text when it is
// short: laying out a few pieces of growing length never costs more than the box can show,
// however long the text is. A piece never ends inside a surrogate pair.
QString visiblePiece(const QString& text, const QFont& font, int width);

// True when the text, drawn in the font, reaches past the width (measured on its visible
// piece only).
bool reachesPast(const QString& text, const QFont& font, int width);

// How far to raise a text above where the font's line box puts it in a box of this height: as
// far as the line box overflows the box, but no further than to lay the text by the font's em
// box, the ideographic em box that the windows' sizes were made for. Fonts whose line box is
// taller than the em (Noto CJK and the like) otherwise push their glyphs down past a box of
// the design's height; the IPA fonts, whose line box is their em box, need nothing.
int emBoxRaise(const QFont& font, int boxHeight);

// The font families that give the windows their designed look; call once, before any window
// is made.
void setDesignedFaces(const QStringList& families);

// True when the font resolves to one of the faces with the designed look.
bool hasDesignedLook(const QFont& font);

// The font to draw a text in a box of this width: the font itself where the text fits or the
// font has the designed look; otherwise, since another CJK font's kana are wider than the
// proportional ones the windows were sized for, the font condensed until the text fits, by
// at most a fifth.
QFont fittedFont(const QFont& font, const QString& text, int width);

} // namespace kokoro::toolkit
