// Where the characters, words, sentences and lines of a text begin and end, for a screen reader.
#include "text_boundaries.h"

#include <QTextBoundaryFinder>

namespace kokoro::toolkit {

namespace {

// How far on each side of the offset a character, word or sentence is looked for: far past any
// name's word, and few enough that a mebibyte of text answers at once.
constexpr qsizetype Reach = 256;

// An offset moved off the second half of a surrogate pair, onto the pair's start.
qsizetype characterStart(const QString& text, qsizetype position) {
    position = qBound(qsizetype(0), position, text.size());
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate()) {
        --position;
    }
    return position;
}

// What a word is made of, as the line edit's cursor steps over words (Ctrl+Left and Right): a
// run of letters, or a run of the punctuation that Qt separates words at, and the spaces after.
enum class WordPart { Letters, Separators, Spaces };

WordPart wordPart(QChar character) {
    if (character.isSpace()) {
        return WordPart::Spaces;
    }
    static const QString separators = QStringLiteral(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\");
    return separators.contains(character) ? WordPart::Separators : WordPart::Letters;
}

// True where a word begins: at a letter or separator after a space or after the other kind.
bool startsWord(const QString& text, qsizetype position) {
    if (position <= 0 || position >= text.size()) {
        return true;
    }
    const WordPart here = wordPart(text.at(position));
    const WordPart before = wordPart(text.at(position - 1));
    return here != WordPart::Spaces && (before == WordPart::Spaces || before != here);
}

// The word around the character at offset (0 <= offset < size), looked for within Reach.
TextSpan wordAround(const QString& text, qsizetype offset) {
    const qsizetype lowest = characterStart(text, offset - Reach);
    const qsizetype highest = characterStart(text, offset + Reach);
    qsizetype start = offset;
    while (start > lowest && !startsWord(text, start)) {
        --start;
    }
    qsizetype end = offset + 1;
    while (end < highest && !startsWord(text, end)) {
        ++end;
    }
    return {characterStart(text, start), characterStart(text, end)};
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType kind) {
    return kind == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                 : QTextBoundaryFinder::Grapheme;
}

// The character or sentence around the character at offset (0 <= offset < size): from the break
// at or before it to the next break, found in the piece of the text within Reach of it. Each
// step of the finder below is a single one, so this always returns, and soon.
TextSpan unitAround(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind) {
    const qsizetype pieceStart = characterStart(text, offset - Reach);
    const qsizetype pieceEnd = characterStart(text, offset + Reach);
    const qsizetype pieceLength = pieceEnd - pieceStart;
    const qsizetype local = offset - pieceStart;
    QTextBoundaryFinder finder(finderType(kind), text.constData() + pieceStart, pieceLength);

    finder.setPosition(local);
    qsizetype start = local;
    if (!finder.isAtBoundary()) {
        const qsizetype previous = finder.toPreviousBoundary();
        start = previous >= 0 && previous < local ? previous : 0;
    }
    finder.setPosition(local);
    const qsizetype next = finder.toNextBoundary();
    const qsizetype end = next > local && next < pieceLength ? next : pieceLength;
    return {pieceStart + start, pieceStart + end};
}

// The line around offset: after the line feed before it, up to and with the next line feed.
TextSpan lineAround(const QString& text, qsizetype offset) {
    const qsizetype start = offset > 0 ? text.lastIndexOf(u'\n', offset - 1) + 1 : 0;
    const qsizetype feed = offset < text.size() ? text.indexOf(u'\n', offset) : -1;
    return {start, feed < 0 ? text.size() : feed + 1};
}

} // namespace

TextSpan textSpanAt(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind) {
    const qsizetype size = text.size();
    if (offset < 0 || offset > size) {
        const qsizetype nearer = offset < 0 ? 0 : size;
        return {nearer, nearer};
    }
    switch (kind) {
    case QAccessible::NoBoundary:
        return {0, size};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        return lineAround(text, offset);
    case QAccessible::CharBoundary:
        if (offset == size) {
            return {size, size};
        }
        return unitAround(text, characterStart(text, offset), kind);
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        if (size == 0) {
            return {0, 0};
        }
        // At the end, the unit that ends there.
        offset = characterStart(text, qMin(offset, size - 1));
        return kind == QAccessible::WordBoundary ? wordAround(text, offset)
                                                 : unitAround(text, offset, kind);
    }
    return {offset, offset};
}

TextSpan textSpanBefore(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind) {
    const TextSpan current = textSpanAt(text, offset, kind);
    if (current.start <= 0 || offset > text.size() || kind == QAccessible::NoBoundary) {
        return {0, 0};
    }
    return textSpanAt(text, current.start - 1, kind);
}

TextSpan textSpanAfter(const QString& text, qsizetype offset, QAccessible::TextBoundaryType kind) {
    const TextSpan current = textSpanAt(text, offset, kind);
    if (offset < 0 || current.end >= text.size() || kind == QAccessible::NoBoundary) {
        return {text.size(), text.size()};
    }
    return textSpanAt(text, current.end, kind);
}

} // namespace kokoro::toolkit
