// Writing a file whole on a Unix system: errno tells why a call failed, stat what a name is.
#include "whole_file_write.h"

#include "file_system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace kokoro::platform {

// Gives a whole-file write its POSIX steps: create a file under a name not yet taken, flush it,
// then rename it over the old one. A failed step is told through errno, which is kept per thread
// and may be overwritten by a later call, so it has to be read at once.
WriteFailure::Cause writeCause(int systemError) {
    using Cause = WriteFailure::Cause;
    switch (systemError) {
    case ENOSPC:
        return Cause::DiskFull;
    case EDQUOT:
        return Cause::QuotaReached;
    case EFBIG:
        return Cause::FileTooLarge;
    case EIO:
        return Cause::DiskError;
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::NotAllowed;
    default:
        return Cause::Unknown;
    }
}

bool isMissingFolder(int systemError) {
    return systemError == ENOENT;
}

int lastSystemError() {
    return errno;
}

void clearSystemError() {
    errno = 0;
}

bool namesOtherThanFile(const QFileInfo& file) {
    return file.exists() && !file.isFile();
}

bool openNewFile(QFile& file, bool replacing) {
    // Unbuffered leaves no bytes waiting in QFile's own buffer, where fsync on the descriptor
    // would miss them.
    const auto mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    return replacing ? file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     : file.open(mode);
}

bool syncToDisk(QFile& file) {
    return ::fsync(file.handle()) == 0;
}

bool replaceFile(const QString& from, const QString& to) {
    // Atomic within one file system; across two it fails with EXDEV, which writeCause gives as
    // Unknown.
    return std::rename(nativeFileName(from).constData(), nativeFileName(to).constData()) == 0;
}

} // namespace kokoro::platform
