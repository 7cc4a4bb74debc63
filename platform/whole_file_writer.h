// Writing a file whole on a thread of its own, told on the thread that asked, and given up
// when the program ends.
#pragma once

#include "whole_file_write.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace kokoro::platform {

// One write of a file whole, as writeWholeFile does, on a thread of its own: the windows go on
// answering while a slow file system takes its time. The application owns the writer, which
// deletes itself once it has told its outcome. When the program ends first (the application's
// aboutToQuit, or the writer's deletion), it waits the time limit at most for the write, then
// gives the write up: the old file stays whole and no temporary file is left.
class WholeFileWriter : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds EndWaitsFor{2000};

    // Starts the write; the writing thread calls beforeStep, if given, before each step.
    WholeFileWriter(const QString& path, const QByteArray& bytes,
                    WriteWatch::BeforeStep beforeStep = {});
    ~WholeFileWriter() override;

signals:
    // The outcome, none when written; nothing is told once the program has begun to end.
    void finished(const std::optional<kokoro::platform::WriteFailure>& failure);

private:
    void giveUp();

    std::shared_ptr<WriteWatch> watch_;
    bool givenUp_ = false;
};

} // namespace kokoro::platform
