// Running one case of a test program as the user nobody, where the superuser would pass
// every permission check the case is about.
#pragma once

#include <QtGlobal>

// Windows has no such user, nor the permissions that keep one out.
#ifndef Q_OS_WIN
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Runs one case of this test program as the user nobody, from a copy in a folder of nobody's
// own, where the copy writes its portraits; fails the running case unless that case passed.
inline void runAsNobody(const char* function, const char* tag) {
    constexpr uid_t Nobody = 65534;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        QSKIP("setpriv (util-linux) is needed to run the case as a user other than root");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program =
        folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QVERIFY(::chown(QFile::encodeName(folder.path()).constData(), Nobody, Nobody) == 0);
    QVERIFY(::chown(QFile::encodeName(program).constData(), Nobody, Nobody) == 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    // The leak checker's suppressions may lie where nobody cannot read them.
    const QString leakOptions = environment.value(QStringLiteral("LSAN_OPTIONS"));
    const QRegularExpressionMatch suppressions =
        QRegularExpression(QStringLiteral("suppressions=([^:]+)")).match(leakOptions);
    if (suppressions.hasMatch()) {
        const QString copy = folder.filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(suppressions.captured(1), copy));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QString(leakOptions).replace(suppressions.captured(1), copy));
    }
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(folder.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(setpriv,
              {QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
               "--clear-groups", "--", program, QStringLiteral("%1:%2").arg(function, tag)});
    QVERIFY2(run.waitForFinished(120000), qPrintable(run.errorString()));
    const QString output = QString::fromUtf8(run.readAll());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                 output.contains(QStringLiteral("::%1(%2)\n").arg(function, tag)) &&
                 output.contains(QStringLiteral(" passed, 0 failed, 0 skipped")),
             qPrintable(output));
}

#endif
