// The folder that holds the program's executable, where its portraits lie.
#pragma once

#include <QByteArray>
#include <QString>

namespace kokoro::ui {

// The folder that holds the program's executable, without a trailing separator, as text to
// show: bytes of its name that are not UTF-8 show as replacement characters.
QString executableFolder();

// The same folder by the bytes the system names it by, for opening the files in it.
QByteArray nativeExecutableFolder();

} // namespace kokoro::ui
