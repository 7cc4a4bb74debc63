// Conversions between the engine's UTF-16 texts and Qt's strings, for comparing them in tests.
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kokoro::testing {

inline QString toQString(std::u16string_view text) {
    return QStringView(text).toString();
}

inline std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

} // namespace kokoro::testing
