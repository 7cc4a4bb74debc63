// Saving the ID card in the browser: the PNG or the PDF handed to the browser, which saves it
// where the user says; the page can reach no folder of the user's.
#include "card_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace kokoro::ui {

Outcome saveCardFile(QWidget* card, const QWidget* leftOut, const CardFileTarget& target) {
    const std::optional<QByteArray> bytes = cardFileBytes(card, leftOut, target.format);
    if (!bytes) {
        return {false, QStringLiteral("IDカードの画像を作れませんでした。")};
    }
    QFileDialog::saveFileContent(*bytes, QFileInfo(target.path).fileName());
    return {true, QString()};
}

// The browser asks where to save the file; here only the format is chosen.
std::optional<CardFileTarget> askCardFileTarget(QWidget* parent, const QString& suggestedPath) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("画像として保存"),
                    QStringLiteral("IDカードをどの形式で保存しますか？"), QMessageBox::Cancel,
                    parent);
    QPushButton* png = box.addButton(QString::fromUtf8(PngFilter), QMessageBox::AcceptRole);
    QPushButton* pdf = box.addButton(QString::fromUtf8(PdfFilter), QMessageBox::AcceptRole);
    box.setDefaultButton(png);
    box.exec();
    const QString base = QFileInfo(suggestedPath).completeBaseName();
    if (box.clickedButton() == png) {
        return CardFileTarget{base + QStringLiteral(".png"), CardFileFormat::Png};
    }
    if (box.clickedButton() == pdf) {
        return CardFileTarget{base + QStringLiteral(".pdf"), CardFileFormat::Pdf};
    }
    return std::nullopt;
}

} // namespace kokoro::ui
