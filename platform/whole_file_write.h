// Writing a file whole or not at all, and why a write failed, in the system's own terms.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileInfo;

namespace kokoro::platform {

// Why a file was not written: what stood in its way and, where the system said, its reason.
struct WriteFailure {
    enum class Kind {
        IsFolder,    // a folder has the file's name
        NotAFile,    // something that is not a file has it: a device, a FIFO, a socket
        NoFolder,    // the folder that would hold it is missing
        NameTooLong, // the name is longer than the folder's file system takes
        ReadOnly,    // a file of that name may not be written, so it is not replaced
        NotCreated,  // the new file could not be made beside the old one
        NotWritten,  // the new file could not be written whole, or take the old one's place
    };
    // The system's reason for a file not created or not written.
    enum class Cause { DiskFull, QuotaReached, FileTooLarge, DiskError, NotAllowed, Unknown };

    Kind kind = Kind::NotWritten;
    Cause cause = Cause::Unknown;
};

// Writes the bytes as the file of that path: beside an old file of that name under a
// temporary name, which takes the old one's place only when complete. On a failure the old
// file and the folder are left as they were. None when written.
std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes);

// Each platform's own part.

// The reason in the number by which the system tells why its last call failed (errno on
// Unix, the thread's last error on Windows).
WriteFailure::Cause writeCause(int systemError);

// That number, and setting it back to none before a call.
int lastSystemError();
void clearSystemError();

// Whether the name stands for something other than a file: a device, a FIFO, a socket, or on
// Windows a name kept for a device in every folder.
bool namesOtherThanFile(const QFileInfo& file);

} // namespace kokoro::platform
