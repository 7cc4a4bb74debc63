// Writing a file whole on Windows: the thread's last error tells why a call failed, and some
// names stand for devices in every folder.
#include "whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <string>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

namespace kokoro::platform {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers leave out.
constexpr DWORD DiskQuotaExceeded = 1295;

// The names that Windows keeps for its devices in every folder, whatever follows the first
// dot: NUL.png is the null device, not a file.
bool isDeviceName(const QString& fileName) {
    static const QStringList devices = [] {
        QStringList names{QStringLiteral("CON"),    QStringLiteral("PRN"),
                          QStringLiteral("AUX"),    QStringLiteral("NUL"),
                          QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (const QString& port : {QStringLiteral("COM"), QStringLiteral("LPT")}) {
            for (const QChar digit : QStringLiteral("0123456789\u00B9\u00B2\u00B3")) {
                names << port + digit;
            }
        }
        return names;
    }();
    QString stem = fileName.section(u'.', 0, 0);
    // Windows drops the spaces at the end of the part it compares.
    while (stem.endsWith(u' ')) {
        stem.chop(1);
    }
    return devices.contains(stem, Qt::CaseInsensitive);
}

} // namespace

WriteFailure::Cause writeCause(int systemError) {
    using Cause = WriteFailure::Cause;
    switch (static_cast<DWORD>(systemError)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::DiskFull;
    case DiskQuotaExceeded:
        return Cause::QuotaReached;
    case ERROR_FILE_TOO_LARGE:
        return Cause::FileTooLarge;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_WRITE_FAULT:
        return Cause::DiskError;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return Cause::NotAllowed;
    default:
        return Cause::Unknown;
    }
}

bool isMissingFolder(int systemError) {
    return static_cast<DWORD>(systemError) == ERROR_PATH_NOT_FOUND;
}

int lastSystemError() {
    return static_cast<int>(::GetLastError());
}

void clearSystemError() {
    ::SetLastError(ERROR_SUCCESS);
}

bool namesOtherThanFile(const QFileInfo& file) {
    return isDeviceName(file.fileName()) || (file.exists() && !file.isFile());
}

bool openNewFile(QFile& file, bool) {
    // Shared for deletion, so that a write given up loses its temporary file while the writing
    // thread still holds it open. No permissions are given: they would become an access list
    // of their own in place of the one the folder hands down, which the old file had.
    const std::wstring path = QDir::toNativeSeparators(file.fileName()).toStdWString();
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return false;
    }
    if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::_close(descriptor);
        return false;
    }
    return true;
}

bool syncToDisk(QFile& file) {
    if (file.handle() < 0) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const intptr_t handle = ::_get_osfhandle(file.handle());
    return handle != -1 && ::FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0;
}

bool replaceFile(const QString& from, const QString& to) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    return ::MoveFileExW(source.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace kokoro::platform
