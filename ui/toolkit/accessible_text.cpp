// The names and texts that a screen reader is given for the controls.
#include "accessible_text.h"

namespace kokoro::toolkit {

namespace {

// How many code units of a caption "(&P)" at its end takes, the key one character other than
// "&"; 0 when the caption does not end so.
qsizetype bracketedKeyLength(QStringView caption) {
    if (!caption.endsWith(u')')) {
        return 0;
    }
    const QStringView beforeBracket = caption.chopped(1);
    const qsizetype keyLength = beforeBracket.size() >= 2 &&
                                        beforeBracket.back().isLowSurrogate() &&
                                        beforeBracket[beforeBracket.size() - 2].isHighSurrogate()
                                    ? 2
                                    : 1;
    if (beforeBracket.size() < keyLength + 2 || beforeBracket.back() == u'&' ||
        !beforeBracket.chopped(keyLength).endsWith(u"(&")) {
        return 0;
    }
    return keyLength + 3;
}

} // namespace

QString spokenCaption(const QString& caption) {
    // "印刷(&P)" is said "印刷": the key is told apart, as the button's shortcut. Searched for
    // by hand rather than with a regular expression, which would page in PCRE and its compiler
    // at every start.
    const QStringView kept = QStringView(caption).chopped(bracketedKeyLength(caption));
    // Any other "&" marks the access key in the character after it; "&&" is a "&".
    QString spoken;
    spoken.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i] == u'&' && i + 1 < kept.size()) {
            ++i;
        }
        spoken.append(kept[i]);
    }
    if (spoken.startsWith(u'●')) {
        spoken.remove(0, 1);
    }
    if (spoken.endsWith(u'：') || spoken.endsWith(u':')) {
        spoken.chop(1);
    }
    return spoken;
}

QString spokenText(const QString& caption, const QString& text) {
    const QString spoken = spokenCaption(caption);
    return text.isEmpty() ? spoken : spoken + u' ' + text;
}

} // namespace kokoro::toolkit
