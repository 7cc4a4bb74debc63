// Saving the ID card on the desktop: into a file the user chooses, written whole or not at all.
#include "card_file.h"

#include "file_system.h"
#include "message_boxes.h"
#include "native_save_dialog.h"
#include "qt_settings_restorer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace kokoro::ui {

namespace {

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString NameTooLong = QStringLiteral("ファイル名が長すぎます。短い名前で保存してください。");

// Why the file could not be written, from what the system said; the old guess where it said
// nothing more precise.
QString whyNotWritten(int errorNumber) {
    using kokoro::platform::WriteFailure;
    switch (kokoro::platform::writeFailure(errorNumber)) {
    case WriteFailure::DiskFull:
        return QStringLiteral("ディスクがいっぱいです。");
    case WriteFailure::QuotaReached:
        return QStringLiteral("ディスクの使用量の上限に達しました。");
    case WriteFailure::FileTooLarge:
        return QStringLiteral("ファイルの大きさの上限を超えます。");
    case WriteFailure::DiskError:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    case WriteFailure::NotAllowed:
        return QStringLiteral("書き込みが許されていません。");
    case WriteFailure::Unknown:
        break;
    }
    return QStringLiteral("ディスクがいっぱいか、書き込みが許されていない可能性があります。");
}

} // namespace

Outcome saveCardFile(QWidget* card, const QWidget* leftOut, const CardFileTarget& target) {
    const QFileInfo file(target.path);
    if (file.isDir()) {
        return {false,
                QStringLiteral("「%1」はフォルダです。").arg(shownPath(file.absoluteFilePath()))};
    }
    // The new file would take the old name's place: a device, a FIFO or a socket of that name
    // would be replaced by a file, not written to.
    if (file.exists() && !file.isFile()) {
        return {false, QStringLiteral("「%1」はファイルではありません。")
                           .arg(shownPath(file.absoluteFilePath()))};
    }
    if (!file.absoluteDir().exists()) {
        return {false, QStringLiteral("保存先のフォルダ「%1」がありません。")
                           .arg(shownPath(file.absolutePath()))};
    }
    // QSaveFile's own error says nothing of the reason and errno is gone by the time it
    // returns: a name longer than the folder takes is found before.
    if (kokoro::platform::fileNameTooLong(file.absolutePath(), file.fileName())) {
        return {false, QStringLiteral("「%1」を作れませんでした。%2")
                           .arg(shownPath(file.absoluteFilePath()), NameTooLong)};
    }
    const std::optional<QByteArray> bytes = cardFileBytes(card, leftOut, target.format);
    if (!bytes) {
        return {false, QStringLiteral("IDカードの画像を作れませんでした。")};
    }
    // The new file is written beside the old one under a temporary name and takes its place
    // only when complete; on any failure the temporary file is removed.
    QSaveFile out(file.absoluteFilePath());
    // Unbuffered, a short write shows in what write() returns: through the buffer, Qt 6.4
    // drops the rest of a short write and commits a file cut off where the disk filled up.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return {false, QStringLiteral("「%1」を作れませんでした。フォルダへの書き込みが許されて"
                                      "いない可能性があります。")
                           .arg(shownPath(file.absoluteFilePath()))};
    }
    errno = 0;
    if (out.write(*bytes) != bytes->size()) {
        const int failure = errno;
        out.cancelWriting();
        return {false, QStringLiteral("「%1」に書き込めませんでした。%2")
                           .arg(shownPath(file.absoluteFilePath()), whyNotWritten(failure))};
    }
    errno = 0;
    if (!out.commit()) {
        return {false, QStringLiteral("「%1」に書き込めませんでした。%2")
                           .arg(shownPath(file.absoluteFilePath()), whyNotWritten(errno))};
    }
    return {true, QString()};
}

std::optional<CardFileTarget> askCardFileTarget(QWidget* parent, const QString& suggestedPath) {
    const QString png = QString::fromUtf8(PngFilter);
    const QString pdf = QString::fromUtf8(PdfFilter);
    // Made before the dialog, so that it puts Qt's settings back after the dialog has kept its
    // history in them.
    const platform::QtSettingsRestorer qtSettings;
    QFileDialog dialog(parent, QStringLiteral("画像として保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({png, pdf});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(QFileInfo(suggestedPath).absolutePath());
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    // Picking the other format changes the suffix that is added, and the one already typed.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pdf](const QString& filter) {
            const QString suffix = filter == pdf ? QStringLiteral("pdf") : QStringLiteral("png");
            dialog.setDefaultSuffix(suffix);
            if (followsFilterItself(dialog)) {
                return;
            }
            const QStringList chosen = dialog.selectedFiles();
            if (chosen.size() == 1) {
                const QFileInfo typed(chosen.constFirst());
                const QString typedSuffix = typed.suffix().toLower();
                if (typedSuffix == u"png" || typedSuffix == u"pdf") {
                    dialog.selectFile(typed.completeBaseName() + u'.' + suffix);
                }
            }
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    CardFileTarget target = cardFileTarget(chosen, dialog.selectedNameFilter());
    // The dialog asked before replacing the file it returned; a name such as "…69.88779" has a
    // suffix of its own, so the format's suffix added here names another file, asked about here.
    // Only a file is replaced: anything else of that name is refused by the save itself.
    if (target.path != chosen && QFileInfo(target.path).isFile() &&
        !askOkCancel(parent, dialog.windowTitle(),
                     QStringLiteral("「%1」は既にあります。\n置き換えますか？")
                         .arg(QFileInfo(target.path).fileName()))) {
        return std::nullopt;
    }
    return target;
}

} // namespace kokoro::ui
