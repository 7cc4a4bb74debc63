// Qt's messages, sent through the standard error stream that never waits.
#include "standard_streams.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kokoro::app {

namespace {

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit();
    writeToStderrWithoutWaiting(std::string_view(line.constData(), line.size()));
}

} // namespace

void writeMessagesWithoutWaiting() {
    qInstallMessageHandler(writeMessage);
}

} // namespace kokoro::app
