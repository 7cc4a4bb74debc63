// The names and texts that a screen reader is given for the controls.
#pragma once

#include <QString>

namespace kokoro::toolkit {

// A caption as a screen reader should say it: without its access-key mark, its leading
// bullet and its closing colon, which would be read out as symbols.
QString spokenCaption(const QString& caption);

// A text together with the caption that names it, as one name for a screen reader:
// "あなたのあだ名 デューク奈々篠"; the caption alone when the text is empty.
QString spokenText(const QString& caption, const QString& text);

} // namespace kokoro::toolkit
