// Conversions between the engine's UTF-16 texts and Qt's strings.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kokoro::ui {

inline QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace kokoro::ui
