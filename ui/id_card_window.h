// The ID card window: the latest results, the gender and a portrait on a small black card.
#pragma once

#include "abstract_print_job.h"
#include "card_file.h"
#include "diagnosis.h"
#include "top_level_window.h"

#include <QLabel>

#include <array>
#include <functional>
#include <optional>

namespace kokoro::ui {

class IdCardWindow : public toolkit::TopLevelWindow {
    Q_OBJECT
public:
    IdCardWindow();

    // Writes the five card lines and the gender, and loads the portrait for the gender from
    // the program's folder. A portrait that cannot be read leaves the default picture.
    void fill(const kokoro::engine::Diagnosis& shown, std::optional<kokoro::engine::Gender> gender);

    // The file that the card reads the portrait of a gender from, as its name is shown.
    static QString portraitPath(std::optional<kokoro::engine::Gender> gender);

    // What the card prints through; by default, or given none, jobs on the system's default
    // printer.
    void setPrintJobMaker(kokoro::platform::PrintJobMaker);

    // Asks, then prints the card without its print button. The print goes on after the call:
    // 印刷 comes back once the printer has the card, and a print that fails later is reported
    // then, in a box of its own if the card has closed meanwhile.
    void printCard();

    // Asks where to save the card, offering a file first; the default is a file dialog.
    using SaveDialog =
        std::function<std::optional<CardFileTarget>(QWidget* parent, const QString& offered)>;
    void setSaveDialog(SaveDialog);

    // The card as printed, without its print button, at the screen's resolution.
    QImage picture();
    // Puts the card's picture on the clipboard.
    void copyCard();
    // Asks for a file, then saves the card as printed into it. The file is written after the
    // call, while the card's caption says so; a failure is reported then, in a box of its own
    // if the card has closed meanwhile. One save at a time: none is asked for during another.
    void saveCard();
    bool isSaving() const { return saving_; }
    // What the save's writing thread calls before each step of its write; by default nothing.
    void setSaveStepHook(kokoro::platform::WriteWatch::BeforeStep);

signals:
    // A print that OK started has ended, and its failure, if any, has been reported.
    void printEnded(bool printed);
    // A save to a file the user chose has ended, and its failure, if any, has been reported.
    void saveEnded(bool saved);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    // The same file by the bytes the system names it by, whatever bytes the folder's name holds.
    static QByteArray nativePortraitPath(std::optional<kokoro::engine::Gender> gender);
    void showPrintButton();
    void showSaving(bool saving);

    QPushButton* print_;
    QLabel* face_;
    // The five lines of the results, from the code name down, and the gender.
    std::array<QLabel*, 5> lines_{};
    QLabel* gender_ = nullptr;
    // The code name of the diagnosis shown, which names the card's file when it is saved.
    QString codeName_;
    kokoro::platform::PrintJobMaker makePrintJob_;
    SaveDialog saveDialog_;
    kokoro::platform::WriteWatch::BeforeStep beforeSaveStep_;
    bool saving_ = false;
    bool menuOpen_ = false;
};

} // namespace kokoro::ui
