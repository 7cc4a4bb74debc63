// Files as a Unix system names and keeps them: names are bytes, and POSIX calls tell the rest.
#include "file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kokoro::platform {

QByteArray nativeFileName(const QString& name) {
    return QFile::encodeName(name);
}

QString fileNameFromNative(const QByteArray& name) {
    return QFile::decodeName(name);
}

QByteArray nativeExecutableFolder() {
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
    return nativeFileName(QCoreApplication::applicationDirPath());
}

bool fileNameTooLong(const QString& absoluteFolder, const QString& name) {
    const QByteArray folder = nativeFileName(absoluteFolder);
    const QByteArray bytes = nativeFileName(name);
    const long nameLimit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const long pathLimit = ::pathconf(folder.constData(), _PC_PATH_MAX);
    return (nameLimit > 0 && bytes.size() > nameLimit) ||
           (pathLimit > 0 && folder.size() + 1 + bytes.size() >= pathLimit);
}

bool pathTooLong(const QString& absolutePath) {
    struct stat named {};
    return ::stat(nativeFileName(absolutePath).constData(), &named) != 0 && errno == ENAMETOOLONG;
}

QString homeFolder() {
    if (!qEnvironmentVariableIsEmpty("HOME")) {
        return QDir::homePath();
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != '\0') {
        return QDir::cleanPath(fileNameFromNative(QByteArray(found->pw_dir)));
    }
    return QDir::homePath();
}

std::optional<qint64> openRegularFile(QFile& file, const QByteArray& nativePath) {
    // Opening a FIFO would wait for a writer and reading a device may never end: look first,
    // and open without waiting in case the name has come to mean something else meanwhile.
    struct stat named {};
    if (::stat(nativePath.constData(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return std::nullopt;
    }
    const int descriptor =
        ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        file.close();
        return std::nullopt;
    }
    return opened.st_size;
}

} // namespace kokoro::platform
