// Writing a file whole or not at all, and why a write failed, in the system's own terms.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QFile;
class QFileInfo;

namespace kokoro::platform {

// Why a file was not written: what stood in its way and, where the system said, its reason.
struct WriteFailure {
    enum class Kind {
        IsFolder,      // a folder has the file's name
        NotAFile,      // something that is not a file has it: a device, a FIFO, a socket
        NoFolder,      // the folder that would hold it is missing
        FolderTooLong, // the folder's path is longer than the system takes
        NameTooLong,   // the name is longer than the folder's file system takes
        ReadOnly,      // a file of that name may not be written, so it is not replaced
        NotCreated,    // the new file could not be made beside the old one
        NotWritten,    // the new file could not be written whole, or take the old one's place
    };
    // The system's reason for a file not created or not written.
    enum class Cause { DiskFull, QuotaReached, FileTooLarge, DiskError, NotAllowed, Unknown };

    Kind kind = Kind::NotWritten;
    Cause cause = Cause::Unknown;
    // Where the path is a symbolic link, the file at the end of its links, which the write
    // would have replaced and which the failure is about; empty otherwise.
    QString linkTarget;
};

// The steps of a write that touch the file system, in their order.
enum class WriteStep { Look, Create, Write, Replace };

// What a write on a thread of its own shares with the thread that may give it up: whether it
// is given up, the temporary file while one may exist, and whether the write has ended.
class WriteWatch {
public:
    // Called on the writing thread before each step; by default nothing. A test holds a step
    // here to stand for a file system that takes long over it.
    using BeforeStep = std::function<void(WriteStep)>;
    explicit WriteWatch(BeforeStep beforeStep = {}) : beforeStep_(std::move(beforeStep)) {}

    // Gives the write up, waiting the time limit at most for it to end by itself; a write
    // still running then loses its temporary file, and it replaces nothing after. True when
    // the write had ended within the limit.
    bool giveUp(std::chrono::milliseconds limit);

    // On the writing thread. Whether the write is to go on to the step: false once it is
    // given up.
    bool goOn(WriteStep);
    // Names the temporary file before it is made, so that a give-up can remove it; false when
    // given up, and then it is not to be made.
    bool temporaryNamed(const QString& path);
    // The write has ended; what runs inside tell is kept from racing a give-up.
    void end(const std::function<void()>& tell);

private:
    BeforeStep beforeStep_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool givenUp_ = false;
    bool hasEnded_ = false;
    QString temporary_;
};

// Writes the bytes as the file of that path: beside an old file of that name under a
// temporary name, which takes the old one's place only when complete. A path that is a
// symbolic link has the file at the end of its links written. On a failure, or once the watch
// gives the write up, the old file and the folder are left as they were. None when written.
std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes,
                                           WriteWatch* watch = nullptr);

// Each platform's own part.

// The reason in the number by which the system tells why its last call failed (errno on
// Unix, the thread's last error on Windows).
WriteFailure::Cause writeCause(int systemError);

// Whether that number says that a folder on the way is missing.
bool isMissingFolder(int systemError);

// That number, and setting it back to none before a call.
int lastSystemError();
void clearSystemError();

// Whether the name stands for something other than a file: a device, a FIFO, a socket, or on
// Windows a name kept for a device in every folder.
bool namesOtherThanFile(const QFileInfo& file);

// Makes the file of the QFile's name, which must not be there yet, and opens it for writing,
// unbuffered, so that a short write shows in what write() returns; it can be removed while
// open. One that is to replace a file is kept from others until it has that file's
// permissions, where the system allows.
bool openNewFile(QFile& file, bool replacing);

// Makes what was written to the open file last through a crash of the system.
bool syncToDisk(QFile& file);

// Gives the file of the path from the name of the path to, in one step: an old file of that
// name is replaced.
bool replaceFile(const QString& from, const QString& to);

} // namespace kokoro::platform
