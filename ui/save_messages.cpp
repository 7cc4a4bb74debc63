// What the user is told of a save that did not save.
#include "save_messages.h"

#include <QDir>
#include <QFileInfo>

namespace kokoro::ui {

namespace {

using kokoro::platform::WriteFailure;

// Why the system did not write, where it said; the old guess where it said nothing more
// precise. A file not created was refused by its folder.
QString causeText(const WriteFailure& failure) {
    switch (failure.cause) {
    case WriteFailure::Cause::DiskFull:
        return QStringLiteral("ディスクがいっぱいです。");
    case WriteFailure::Cause::QuotaReached:
        return QStringLiteral("ディスクの使用量の上限に達しました。");
    case WriteFailure::Cause::FileTooLarge:
        return QStringLiteral("ファイルの大きさの上限を超えます。");
    case WriteFailure::Cause::DiskError:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    case WriteFailure::Cause::NotAllowed:
        return failure.kind == WriteFailure::Kind::NotCreated
                   ? QStringLiteral("フォルダへの書き込みが許されていません。")
                   : QStringLiteral("書き込みが許されていません。");
    case WriteFailure::Cause::Unknown:
        break;
    }
    return failure.kind == WriteFailure::Kind::NotCreated
               ? QStringLiteral("フォルダへの書き込みが許されていない可能性があります。")
               : QStringLiteral("ディスクがいっぱいか、書き込みが許されていない可能性があります。");
}

QString failureTextFor(const QFileInfo& file, const WriteFailure& failure) {
    const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
    switch (failure.kind) {
    case WriteFailure::Kind::IsFolder:
        return QStringLiteral("「%1」はフォルダです。").arg(path);
    case WriteFailure::Kind::NotAFile:
        return QStringLiteral("「%1」はファイルではありません。").arg(path);
    case WriteFailure::Kind::NoFolder:
        return QStringLiteral("保存先のフォルダ「%1」がありません。")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    case WriteFailure::Kind::FolderTooLong:
        return QStringLiteral("保存先のフォルダ「%1」のパスが長すぎます。短いパスのフォルダに保存"
                              "してください。")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    case WriteFailure::Kind::NameTooLong:
        return QStringLiteral("「%1」を作れませんでした。ファイル名が長すぎます。短い名前で保存"
                              "してください。")
            .arg(path);
    case WriteFailure::Kind::ReadOnly:
        return QStringLiteral("「%1」を置き換えられませんでした。このファイルへの書き込みが許され"
                              "ていません。")
            .arg(path);
    case WriteFailure::Kind::NotCreated:
        return QStringLiteral("「%1」を作れませんでした。%2").arg(path, causeText(failure));
    case WriteFailure::Kind::NotWritten:
        break;
    }
    return QStringLiteral("「%1」に書き込めませんでした。%2").arg(path, causeText(failure));
}

// A failure beyond a link is about the file at its end, which the user may not know of.
QString failureText(const QFileInfo& chosen, const WriteFailure& failure) {
    if (failure.linkTarget.isEmpty()) {
        return failureTextFor(chosen, failure);
    }
    const QFileInfo target(failure.linkTarget);
    return QStringLiteral("「%1」は「%2」へのリンクです。")
               .arg(QDir::toNativeSeparators(chosen.absoluteFilePath()),
                    QDir::toNativeSeparators(target.absoluteFilePath())) +
           failureTextFor(target, failure);
}

} // namespace

Outcome saveOutcome(const QString& path, const std::optional<WriteFailure>& failure) {
    if (!failure) {
        return {true, QString()};
    }
    return {false, failureText(QFileInfo(path), *failure)};
}

} // namespace kokoro::ui
