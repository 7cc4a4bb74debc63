// Files as the system names and keeps them: names, the program's folder, limits, safe opening.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace kokoro::platform {

// A file name as the bytes that name it to the system, and back: the locale's encoding where
// names are bytes (Unix), UTF-8 where the system names files in Unicode (Windows), whose
// 8-bit code page would lose the Japanese names.
QByteArray nativeFileName(const QString& name);
QString fileNameFromNative(const QByteArray& name);

// The folder that holds the program's executable, without a trailing separator, by the bytes
// the system names it by, for opening the files in it.
QByteArray nativeExecutableFolder();

// The same folder as text to show: bytes of its name that are not UTF-8 show as replacement
// characters.
QString executableFolder();

// Whether a file of this name is longer than the folder's file system takes, as a name or as
// a path through the folder.
bool fileNameTooLong(const QString& absoluteFolder, const QString& name);

// Whether the system refuses the path for its length: as a whole, or in one of its names.
bool pathTooLong(const QString& absolutePath);

// The user's home folder. Where HOME is unset or empty, Qt takes the root for it: the home
// that the system's user database keeps for the user then.
QString homeFolder();

// Opens a regular file for reading, so that nothing can make the open or the read wait (a
// FIFO, a device, a name that comes to mean something else meanwhile): its size, or none
// when it is missing, not a regular file or cannot be opened.
std::optional<qint64> openRegularFile(QFile& file, const QByteArray& nativePath);

} // namespace kokoro::platform
