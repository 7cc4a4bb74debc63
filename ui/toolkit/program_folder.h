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

// A file name as the bytes that name it to the system, and back: the locale's encoding where
// names are bytes (Unix), UTF-8 where the system names files in Unicode (Windows), whose
// 8-bit code page would lose the Japanese names.
QByteArray nativeFileName(const QString& name);
QString fileNameFromNative(const QByteArray& name);

} // namespace kokoro::ui
