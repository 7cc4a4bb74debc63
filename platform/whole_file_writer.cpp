// Writing a file whole on a thread of its own, told on the thread that asked, and given up
// when the program ends.
#include "whole_file_writer.h"

#include <QCoreApplication>

#include <thread>

namespace kokoro::platform {

WholeFileWriter::WholeFileWriter(const QString& path, const QByteArray& bytes,
                                 WriteWatch::BeforeStep beforeStep)
    : QObject(QCoreApplication::instance()),
      watch_(std::make_shared<WriteWatch>(std::move(beforeStep))) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &WholeFileWriter::giveUp);
    // The thread is left to end by itself: a file system that holds a call holds it as long
    // as it likes. Until the write is given up, which the destructor does first, the writer
    // is there to be told.
    std::thread([watch = watch_, path, bytes, writer = this] {
        const std::optional<WriteFailure> failure = writeWholeFile(path, bytes, watch.get());
        watch->end([writer, failure] {
            QMetaObject::invokeMethod(
                writer,
                [writer, failure] {
                    writer->deleteLater();
                    emit writer->finished(failure);
                },
                Qt::QueuedConnection);
        });
    }).detach();
}

WholeFileWriter::~WholeFileWriter() {
    giveUp();
}

void WholeFileWriter::giveUp() {
    if (givenUp_) {
        return;
    }
    givenUp_ = true;
    watch_->giveUp(EndWaitsFor);
}

} // namespace kokoro::platform
