// Writing a file whole or not at all: what every platform does alike.
#include "whole_file_write.h"

#include "file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace kokoro::platform {

namespace {

// As deep as a chain of links is followed; a longer one is taken for a loop.
constexpr int MaxLinks = 128;
// Tries at a temporary name that no other file has.
constexpr int MaxTemporaryNames = 16;

WriteFailure failed(WriteFailure::Kind kind) {
    return WriteFailure{kind, WriteFailure::Cause::Unknown, {}};
}

// Why a step has failed, by what the system said last; asked at once, before another call.
WriteFailure failedBySystem(WriteFailure::Kind kind) {
    const int error = lastSystemError();
    // A file not made because its folder is gone is told as the missing folder it is.
    if (kind == WriteFailure::Kind::NotCreated && isMissingFolder(error)) {
        return failed(WriteFailure::Kind::NoFolder);
    }
    return WriteFailure{kind, writeCause(error), {}};
}

// The file that a write to the path replaces: the end of its chain of links, or the path
// itself where there is none, or where the chain goes round, whose link is then replaced.
QString writtenPath(const QFileInfo& chosen) {
    QFileInfo end = chosen;
    for (int depth = 0; depth < MaxLinks && end.isSymLink(); ++depth) {
        end.setFile(end.symLinkTarget());
    }
    return end.isSymLink() ? chosen.absoluteFilePath() : end.absoluteFilePath();
}

// What would keep a write to the path from making a file of that name there.
std::optional<WriteFailure> obstacle(const QFileInfo& file) {
    if (file.isDir()) {
        return failed(WriteFailure::Kind::IsFolder);
    }
    // The new file would take the old name's place: a device, a FIFO or a socket of that name
    // would be replaced by a file, not written to.
    if (namesOtherThanFile(file)) {
        return failed(WriteFailure::Kind::NotAFile);
    }
    // A folder whose path the system refuses cannot be looked at, and seems missing.
    if (!file.absoluteDir().exists()) {
        return failed(pathTooLong(file.absolutePath()) ? WriteFailure::Kind::FolderTooLong
                                                       : WriteFailure::Kind::NoFolder);
    }
    // The system's reason is gone by the time a failed create returns through Qt: a name
    // longer than the folder takes is found before.
    if (fileNameTooLong(file.absolutePath(), file.fileName())) {
        return failed(WriteFailure::Kind::NameTooLong);
    }
    if (file.exists() && !file.isWritable()) {
        return failed(WriteFailure::Kind::ReadOnly);
    }
    return std::nullopt;
}

QString temporaryName(const QString& path) {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString name = path + u'.';
    for (int i = 0; i < 6; ++i) {
        name += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    }
    return name;
}

} // namespace

bool WriteWatch::giveUp(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    givenUp_ = true;
    if (ended_.wait_for(lock, limit, [this] { return hasEnded_; })) {
        return true;
    }
    // The file system holds the write: its temporary file goes now, and the write removes it
    // again should the file system make it only after this.
    if (!temporary_.isEmpty()) {
        QFile::remove(temporary_);
    }
    return false;
}

bool WriteWatch::goOn(WriteStep step) {
    if (beforeStep_) {
        beforeStep_(step);
    }
    const std::lock_guard lock(mutex_);
    return !givenUp_;
}

bool WriteWatch::temporaryNamed(const QString& path) {
    const std::lock_guard lock(mutex_);
    temporary_ = path;
    return !givenUp_;
}

void WriteWatch::end(const std::function<void()>& tell) {
    const std::lock_guard lock(mutex_);
    hasEnded_ = true;
    if (!givenUp_ && tell) {
        tell();
    }
    ended_.notify_all();
}

std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes,
                                           WriteWatch* watch) {
    WriteWatch unwatched;
    WriteWatch& steps = watch ? *watch : unwatched;
    const WriteFailure givenUp = failed(WriteFailure::Kind::NotWritten);
    if (!steps.goOn(WriteStep::Look)) {
        return givenUp;
    }
    const QFileInfo chosen(path);
    const QFileInfo target(writtenPath(chosen));
    // A failure beyond a link is told with the file it is about.
    const auto linked = [&](WriteFailure failure) {
        if (target.absoluteFilePath() != chosen.absoluteFilePath()) {
            failure.linkTarget = target.absoluteFilePath();
        }
        return failure;
    };
    if (std::optional<WriteFailure> failure = obstacle(target)) {
        return linked(*failure);
    }
    const bool replacing = target.exists();
    if (!steps.goOn(WriteStep::Create)) {
        return givenUp;
    }
    QFile out;
    QString temporary;
    for (int tries = 0; tries < MaxTemporaryNames && !out.isOpen(); ++tries) {
        temporary = temporaryName(target.absoluteFilePath());
        if (!steps.temporaryNamed(temporary)) {
            return givenUp;
        }
        out.setFileName(temporary);
        clearSystemError();
        if (!openNewFile(out, replacing)) {
            const WriteFailure failure = failedBySystem(WriteFailure::Kind::NotCreated);
            // Another file of that name: the next try has another.
            if (!QFileInfo::exists(temporary)) {
                return linked(failure);
            }
        }
    }
    if (!out.isOpen()) {
        return linked(failed(WriteFailure::Kind::NotCreated));
    }
    if (replacing) {
        QFile::setPermissions(temporary, target.permissions());
    }
    const auto discarded = [&out, &temporary](std::optional<WriteFailure> failure) {
        out.close();
        QFile::remove(temporary);
        return failure;
    };
    if (!steps.goOn(WriteStep::Write)) {
        return discarded(givenUp);
    }
    clearSystemError();
    if (out.write(bytes) != bytes.size()) {
        return discarded(linked(failedBySystem(WriteFailure::Kind::NotWritten)));
    }
    clearSystemError();
    if (!syncToDisk(out)) {
        return discarded(linked(failedBySystem(WriteFailure::Kind::NotWritten)));
    }
    out.close();
    if (!steps.goOn(WriteStep::Replace)) {
        return discarded(givenUp);
    }
    clearSystemError();
    if (!replaceFile(temporary, target.absoluteFilePath())) {
        return discarded(linked(failedBySystem(WriteFailure::Kind::NotWritten)));
    }
    return std::nullopt;
}

} // namespace kokoro::platform
