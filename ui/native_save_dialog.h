// The save dialog of the system: Windows' own on Windows, Qt's (or the desktop's, through Qt)
// elsewhere.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace kokoro::ui {

// A kind of file the dialog offers: its filter as Qt writes one, "PNG 画像 (*.png)", and the
// suffix, without its dot, that the dialog gives a name typed without one.
struct SaveFileType {
    QString filter;
    QString suffix;
};

// The file the user chose, and the filter that was picked when the dialog closed.
struct ChosenSaveFile {
    QString path;
    QString filter;
};

// Asks in a save dialog modal to the program where to save: it opens in the folder of
// suggestedPath, with its file name in the name box and the first of types picked; picking
// another type changes the suffix of the name in the box. The dialog itself asks before it
// returns a file that is there. None when the user cancels. The dialog keeps no history: it
// writes no settings, no registry key, nothing in the recent files.
std::optional<ChosenSaveFile> askSaveFile(QWidget* parent, const QString& title,
                                          const QList<SaveFileType>& types,
                                          const QString& suggestedPath);

} // namespace kokoro::ui
