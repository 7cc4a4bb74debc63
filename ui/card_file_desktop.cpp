// Saving the ID card on the desktop: into a file the user chooses, written whole or not at all.
#include "card_file.h"

#include "message_boxes.h"
#include "native_save_dialog.h"
#include "save_messages.h"
#include "whole_file_write.h"
#include "whole_file_writer.h"

#include <QFileInfo>

namespace kokoro::ui {

Outcome saveCardFile(QWidget* card, const QWidget* leftOut, const CardFileTarget& target) {
    const std::optional<QByteArray> bytes = cardFileBytes(card, leftOut, target.format);
    if (!bytes) {
        return {false, QStringLiteral("IDカードの画像を作れませんでした。")};
    }
    return saveOutcome(target.path, kokoro::platform::writeWholeFile(target.path, *bytes));
}

void writeCardFile(const QString& path, const QByteArray& bytes,
                   std::function<void(const Outcome&)> done,
                   kokoro::platform::WriteWatch::BeforeStep beforeStep) {
    using kokoro::platform::WholeFileWriter;
    auto* writer = new WholeFileWriter(path, bytes, std::move(beforeStep));
    QObject::connect(writer, &WholeFileWriter::finished, writer,
                     [path, done = std::move(done)](
                         const std::optional<kokoro::platform::WriteFailure>& failure) {
                         done(saveOutcome(path, failure));
                     });
}

std::optional<CardFileTarget> askCardFileTarget(QWidget* parent, const QString& suggestedPath) {
    const QString title = QStringLiteral("画像として保存");
    const std::optional<ChosenSaveFile> chosenFile =
        askSaveFile(parent, title,
                    {{QString::fromUtf8(PngFilter), QStringLiteral("png")},
                     {QString::fromUtf8(PdfFilter), QStringLiteral("pdf")}},
                    suggestedPath);
    if (!chosenFile) {
        return std::nullopt;
    }
    const QString& chosen = chosenFile->path;
    CardFileTarget target = cardFileTarget(chosen, chosenFile->filter);
    // The dialog asked before replacing the file it returned; a name such as "…69.88779" has a
    // suffix of its own, so the format's suffix added here names another file, asked about here.
    // Only a file is replaced: anything else of that name is refused by the save itself.
    if (target.path != chosen && QFileInfo(target.path).isFile() &&
        !toolkit::askOkCancel(parent, title,
                              QStringLiteral("「%1」は既にあります。\n置き換えますか？")
                                  .arg(QFileInfo(target.path).fileName()))) {
        return std::nullopt;
    }
    return target;
}

} // namespace kokoro::ui
