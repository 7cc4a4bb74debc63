// The ID card saved whole as a PNG or a one-page PDF in a file the user picks, and its names.
#include "card_file.h"

#include "file_system.h"
#include "id_card_window_design.h"
#include "message_boxes.h"
#include "native_save_dialog.h"
#include "pdf_document.h"
#include "printing.h"
#include "save_messages.h"
#include "twips.h"
#include "whole_file_write.h"
#include "whole_file_writer.h"
#include "window_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QStandardPaths>
#include <QWidget>

#include <cmath>

namespace kokoro::ui {

namespace {

using namespace design::id_card_window;

constexpr double PointsPerInch = 72.0;
constexpr qsizetype MaxNameLength = FileNameLength;

std::optional<QByteArray> pngBytes(QWidget* card, const QWidget* leftOut) {
    const QImage image = toolkit::windowPicture(card, PngDotsPerInch, leftOut);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> pdfBytes(QWidget* card, const QWidget* leftOut) {
    kokoro::platform::Document document = windowDocument(card, leftOut);
    // The page is the card: the sliver that rounding leaves at an edge is the card's colour.
    document.draw = [card, drawCard = std::move(document.draw)](QPainter& painter) {
        const QPaintDevice* page = painter.device();
        painter.fillRect(QRect(0, 0, page->width(), page->height()),
                         toolkit::windowBackground(card));
        return drawCard(painter);
    };
    // A PDF page is measured in whole points: these are the nearest to the card's own size.
    const double pointsPerPixel = PointsPerInch / toolkit::logicalDotsPerInch();
    const QSize points(static_cast<int>(std::lround(card->width() * pointsPerPixel)),
                       static_cast<int>(std::lround(card->height() * pointsPerPixel)));
    return kokoro::platform::onePagePdf(document,
                                        QPageSize(points, QString(), QPageSize::ExactMatch));
}

bool isRefusedInFileNames(QChar c) {
    static const QString reserved = QString::fromUtf8(FileNameRefused);
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph || reserved.contains(c);
}

} // namespace

std::optional<QByteArray> cardFileBytes(QWidget* card, const QWidget* leftOut,
                                        CardFileFormat format) {
    return format == CardFileFormat::Png ? pngBytes(card, leftOut) : pdfBytes(card, leftOut);
}

QString safeFileName(const QString& text) {
    QString name;
    name.reserve(qMin(text.size(), MaxNameLength));
    for (QChar c : text) {
        if (name.size() == MaxNameLength) {
            break;
        }
        name += isRefusedInFileNames(c) ? QChar(FileNameReplacement) : c;
    }
    // A cut through a pair of surrogates would leave half a character.
    if (!name.isEmpty() && name.back().isHighSurrogate()) {
        name.chop(1);
    }
    return name;
}

QString suggestedCardFile(const QString& codeName) {
    const QString home = kokoro::platform::homeFolder();
    // Qt finds the Pictures folder from the home it knows, which is the root without HOME.
    QString folder = QDir::homePath() == home
                         ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                         : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = home;
    }
    const QString name = safeFileName(codeName);
    const QString stem = QString::fromUtf8(FileStem);
    return QDir(folder).filePath(
        (name.isEmpty() ? stem : stem + QString::fromUtf8(FileJoiner) + name) +
        QStringLiteral(".png"));
}

CardFileTarget cardFileTarget(const QString& chosenPath, const QString& chosenFilter) {
    const QString suffix = QFileInfo(chosenPath).suffix().toLower();
    if (suffix == u"png") {
        return {chosenPath, CardFileFormat::Png};
    }
    if (suffix == u"pdf") {
        return {chosenPath, CardFileFormat::Pdf};
    }
    const bool pdf = chosenFilter == QString::fromUtf8(PdfFilter);
    QString path = chosenPath;
    if (!path.endsWith(u'.')) {
        path += u'.';
    }
    path += pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    return {path, pdf ? CardFileFormat::Pdf : CardFileFormat::Png};
}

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
