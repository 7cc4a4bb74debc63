// The names and texts that a screen reader is given for the controls.
#include "accessible_text.h"

#include <QRegularExpression>

namespace kokoro::ui {

QString spokenCaption(const QString& caption) {
    QString spoken = caption;
    // "印刷(&P)" is said "印刷": the key is told apart, as the button's shortcut.
    // Compiled once, not again for every control that is named.
    static const QRegularExpression accessKeyInBrackets(QStringLiteral("\\(&[^&]\\)$"));
    static const QRegularExpression accessKeyMark(QStringLiteral("&(.)"));
    spoken.remove(accessKeyInBrackets);
    spoken.replace(accessKeyMark, QStringLiteral("\\1"));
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

} // namespace kokoro::ui
