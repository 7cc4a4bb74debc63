// Writing a file whole or not at all: what every platform does alike.
#include "whole_file_write.h"

#include "file_system.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kokoro::platform {

namespace {

WriteFailure failed(WriteFailure::Kind kind) {
    return WriteFailure{kind, WriteFailure::Cause::Unknown};
}

// Why a step has failed, by what the system said last; asked at once, before another call.
WriteFailure failedBySystem(WriteFailure::Kind kind) {
    return WriteFailure{kind, writeCause(lastSystemError())};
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
    if (!file.absoluteDir().exists()) {
        return failed(WriteFailure::Kind::NoFolder);
    }
    // QSaveFile's own error says nothing of the reason, and the system's is gone by the time
    // it returns: a name longer than the folder takes is found before.
    if (fileNameTooLong(file.absolutePath(), file.fileName())) {
        return failed(WriteFailure::Kind::NameTooLong);
    }
    // QSaveFile refuses such a file without a word of why.
    if (file.exists() && !file.isWritable()) {
        return failed(WriteFailure::Kind::ReadOnly);
    }
    return std::nullopt;
}

} // namespace

std::optional<WriteFailure> writeWholeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo file(path);
    if (std::optional<WriteFailure> failure = obstacle(file)) {
        return failure;
    }
    // On any failure QSaveFile removes its temporary file.
    QSaveFile out(file.absoluteFilePath());
    // Unbuffered, a short write shows in what write() returns: through the buffer, Qt 6.4
    // drops the rest of a short write and commits a file cut off where the disk filled up.
    clearSystemError();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failedBySystem(WriteFailure::Kind::NotCreated);
    }
    clearSystemError();
    if (out.write(bytes) != bytes.size()) {
        const WriteFailure failure = failedBySystem(WriteFailure::Kind::NotWritten);
        out.cancelWriting();
        return failure;
    }
    clearSystemError();
    if (!out.commit()) {
        return failedBySystem(WriteFailure::Kind::NotWritten);
    }
    return std::nullopt;
}

} // namespace kokoro::platform
