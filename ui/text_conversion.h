// Conversions between the engine's UTF-16 texts and Qt's strings.
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace kokoro::ui {

inline QString toQString(std::u16string_view text) {
    return QStringView(text).toString();
}

} // namespace kokoro::ui
