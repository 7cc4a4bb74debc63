// A CUPS scheduler of a test's own, started by private-cups.sh and ended with the object.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#include <utility>

class PrivateCups {
public:
    // The scheduler keeps its socket, logs and jobs in folder, its jobs' files in spool.
    PrivateCups(QString folder, QString spool)
        : folder_(std::move(folder)), spool_(std::move(spool)) {}
    ~PrivateCups() { stop(); }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    QString socket() const { return folder_ + "/cups.sock"; }

    // False, with the script's words in error(), when the scheduler did not start.
    bool start() {
        QStringList arguments{QStringLiteral(KOKORO_TEST_SOURCE_DIR "/private-cups.sh"), folder_};
        if (!spool_.isEmpty()) {
            arguments << spool_;
        }
        return run(QStringLiteral("bash"), arguments);
    }

    // Runs a CUPS command (lpadmin, cupsdisable, ...) on this scheduler.
    bool command(const QString& program, const QStringList& arguments) {
        return run(program, arguments);
    }

    // Ends the scheduler and waits until it has gone.
    void stop() {
        QFile pidFile(folder_ + "/cupsd.pid");
        if (!pidFile.open(QIODevice::ReadOnly)) {
            return;
        }
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        pidFile.close();
        pidFile.remove();
        if (pid <= 0 || ::kill(pid, SIGTERM) != 0) {
            return;
        }
        // The scheduler is the script's orphan, not this process's child: wait until it has
        // gone or is only a zombie left to init.
        for (int tries = 0; tries < 200 && running(pid); ++tries) {
            QThread::msleep(50);
        }
    }

    const QString& error() const { return error_; }

private:
    static bool running(pid_t pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray fields = stat.readAll();
        const qsizetype end = fields.lastIndexOf(')');
        return end >= 0 && fields.mid(end + 2, 1) != "Z";
    }

    bool run(const QString& program, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool done = process.waitForFinished(30000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        error_ = program + " " + arguments.join(' ') + ": " + QString::fromUtf8(process.readAll());
        return done;
    }

    QString folder_;
    QString spool_;
    QString error_;
};
