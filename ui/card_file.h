// Saving the ID card as a PNG picture or a one-page PDF, written whole or not at all.
#pragma once

#include "outcome.h"
#include "whole_file_write.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kokoro::ui {

enum class CardFileFormat { Png, Pdf };

struct CardFileTarget {
    QString path;
    CardFileFormat format = CardFileFormat::Png;
};

// The save dialog's filters, one for each format.
inline constexpr const char* PngFilter = "PNG 画像 (*.png)";
inline constexpr const char* PdfFilter = "PDF 文書 (*.pdf)";

// A PNG of the card has this resolution, which it records as its own.
inline constexpr int PngDotsPerInch = 300;

// The card window, without the control leftOut, as the bytes of a file of that format: the PNG
// at 300 dpi, the PDF on a page of the card's size; none when it could not be made whole.
std::optional<QByteArray> cardFileBytes(QWidget* card, const QWidget* leftOut, CardFileFormat);

// Draws the card window, without the control leftOut, into the file of the target: the PNG at
// 300 dpi, the PDF on a page of the card's size. An existing file is replaced only by a
// complete new one; a failed save leaves it, and the folder, as they were.
Outcome saveCardFile(QWidget* card, const QWidget* leftOut, const CardFileTarget&);

// Writes the bytes of a card's file as the file of that path, on a thread of its own, so that
// the windows go on answering; done is called on this thread with the outcome, unless the
// program ends first, which gives the write up and leaves an old file as it was. The writing
// thread calls beforeStep, if given, before each step of the write.
void writeCardFile(const QString& path, const QByteArray& bytes,
                   std::function<void(const Outcome&)> done,
                   kokoro::platform::WriteWatch::BeforeStep beforeStep = {});

// The file that the save dialog offers first: a name made of the code name, in the user's
// Pictures folder, or in the home folder when there is none.
QString suggestedCardFile(const QString& codeName);

// A file name that holds the text but none of the characters that a file system refuses.
QString safeFileName(const QString& text);

// The format of a file the user chose: by its suffix, else by the filter, whose suffix is then
// added.
CardFileTarget cardFileTarget(const QString& chosenPath, const QString& chosenFilter);

// Asks in a file dialog where to save the card; none when the user cancels.
std::optional<CardFileTarget> askCardFileTarget(QWidget* parent, const QString& suggestedPath);

} // namespace kokoro::ui
