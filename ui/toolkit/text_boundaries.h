// Where the characters, words, sentences and lines of a text begin and end, for a screen reader.
#pragma once

#include <QAccessible>
#include <QString>

namespace kokoro::toolkit {

// A span of a text in UTF-16 offsets: from start up to, not including, end.
struct TextSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The unit of the given kind that holds the character at offset: a character (a whole grapheme
// cluster, such as a surrogate pair or a joined emoji), a word as the line edit's cursor steps
// over words (a run of letters, kana and kanji among them, or of punctuation, with the spaces
// after it: the caret stops at the start of each), a sentence, a line or paragraph (up to and with
// its line feed), or the whole text. At the text's end it is the last unit, which ends there (a
// character there is empty); an offset outside the text gives an empty span at the nearer end.
//
// Each answer looks at no more than a few hundred characters around the offset (lines and the
// whole text excepted, which are found by a plain scan), so a text of megabytes answers as fast
// as a short one; a word or sentence longer than that is cut there. Qt's own helper for this,
// under its accessible line edit, never returns for a word at the end of a text, nor for a
// Japanese one at all: it waits for the start of a word that kana and kanji never mark.
TextSpan textSpanAt(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind);

// The unit before, and the unit after, the one that textSpanAt() gives; empty at the text's
// start, and at its end; empty, too, for an offset outside the text.
TextSpan textSpanBefore(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind);
TextSpan textSpanAfter(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind);

} // namespace kokoro::toolkit
