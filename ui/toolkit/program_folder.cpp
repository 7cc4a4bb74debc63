// The folder that holds the program's executable, where its portraits lie.
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <climits>
#include <unistd.h>
#endif

namespace kokoro::ui {

QString executableFolder() {
    return QDir::toNativeSeparators(fileNameFromNative(nativeExecutableFolder()));
}

QByteArray nativeExecutableFolder() {
#ifdef Q_OS_LINUX
    // Qt's applicationDirPath() decodes the folder's name as UTF-8 and loses every byte that
    // is not: the link to the running executable keeps them.
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length > 0 && length < target.size()) {
        target.truncate(length);
        const qsizetype slash = target.lastIndexOf('/');
        if (slash > 0) {
            return target.left(slash);
        }
        if (slash == 0) {
            return QByteArrayLiteral("/");
        }
    }
#endif
    return nativeFileName(QCoreApplication::applicationDirPath());
}

QByteArray nativeFileName(const QString& name) {
#ifdef Q_OS_UNIX
    return QFile::encodeName(name);
#else
    return name.toUtf8();
#endif
}

QString fileNameFromNative(const QByteArray& name) {
#ifdef Q_OS_UNIX
    return QFile::decodeName(name);
#else
    return QString::fromUtf8(name);
#endif
}

} // namespace kokoro::ui
