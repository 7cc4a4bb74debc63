// A CUPS scheduler of a test's own, set up by private-cups.sh and ended with the object.
#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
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

    // Lines for cupsd.conf after those of private-cups.sh, which they override; given before
    // start().
    void addConfiguration(const QString& lines) { configuration_ += lines; }

    // False, with what went wrong in error(), when the scheduler did not start.
    bool start() {
        QStringList arguments{QStringLiteral(KOKORO_TEST_SOURCE_DIR "/private-cups.sh"), folder_};
        if (!spool_.isEmpty()) {
            arguments << spool_;
        }
        if (!run(QStringLiteral("bash"), arguments)) {
            return false;
        }
        if (!configuration_.isEmpty()) {
            QFile conf(folder_ + "/cupsd.conf");
            if (!conf.open(QIODevice::Append) || conf.write(configuration_.toUtf8()) < 0) {
                error_ = QStringLiteral("cannot add to ") + conf.fileName();
                return false;
            }
        }
        // In the foreground, as this process's child, so that ending it reaps it too.
        scheduler_.setStandardOutputFile(folder_ + "/log/cupsd.out");
        scheduler_.setStandardErrorFile(folder_ + "/log/cupsd.out");
        QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
        if (cupsd.isEmpty()) {
            cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        }
        scheduler_.start(cupsd,
                         {"-f", "-c", folder_ + "/cupsd.conf", "-s", folder_ + "/cups-files.conf"});
        if (!scheduler_.waitForStarted()) {
            error_ = QStringLiteral("cupsd: ") + scheduler_.errorString();
            return false;
        }
        for (int tries = 0; tries < 100 && scheduler_.state() == QProcess::Running; ++tries) {
            if (run(QStringLiteral("lpstat"), {"-r"}) &&
                error_.contains(QStringLiteral("scheduler is running"))) {
                return true;
            }
            QThread::msleep(100);
        }
        error_ = QStringLiteral("cupsd did not start; see ") + folder_ + "/log/error_log";
        return false;
    }

    // Runs a CUPS command (lpadmin, cupsdisable, ...) on this scheduler.
    bool command(const QString& program, const QStringList& arguments) {
        return run(program, arguments);
    }

    // Freezes the scheduler: it keeps its connections and answers nothing.
    bool freeze() {
        return scheduler_.state() == QProcess::Running &&
               ::kill(static_cast<pid_t>(scheduler_.processId()), SIGSTOP) == 0;
    }

    // Ends the scheduler, frozen or not, and waits until it has gone.
    void stop() {
        if (scheduler_.state() == QProcess::NotRunning) {
            return;
        }
        scheduler_.terminate();
        ::kill(static_cast<pid_t>(scheduler_.processId()), SIGCONT);
        if (!scheduler_.waitForFinished(10000)) {
            scheduler_.kill();
            scheduler_.waitForFinished();
        }
    }

    bool running() const { return scheduler_.state() == QProcess::Running; }
    const QString& error() const { return error_; }

private:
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
    QString configuration_;
    QString error_;
    QProcess scheduler_;
};
