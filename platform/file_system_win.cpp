// Files as Windows names and keeps them: names in Unicode, and Qt tells the rest.
#include "file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace kokoro::platform {

QByteArray nativeFileName(const QString& name) {
    return name.toUtf8();
}

QString fileNameFromNative(const QByteArray& name) {
    return QString::fromUtf8(name);
}

QByteArray nativeExecutableFolder() {
    return nativeFileName(QCoreApplication::applicationDirPath());
}

namespace {

// NTFS and FAT take names of 255 UTF-16 units; long paths have no fixed limit.
constexpr qsizetype NameLimit = 255;

} // namespace

bool fileNameTooLong(const QString&, const QString& name) {
    return name.size() > NameLimit;
}

bool pathTooLong(const QString& absolutePath) {
    const QStringList names = QDir::fromNativeSeparators(absolutePath).split(u'/');
    for (const QString& name : names) {
        if (name.size() > NameLimit) {
            return true;
        }
    }
    return false;
}

QString homeFolder() {
    return QDir::homePath();
}

std::optional<qint64> openRegularFile(QFile& file, const QByteArray& nativePath) {
    file.setFileName(fileNameFromNative(nativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    if (file.isSequential()) {
        file.close();
        return std::nullopt;
    }
    return file.size();
}

} // namespace kokoro::platform
