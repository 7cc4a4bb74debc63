// Qt's own save dialog, QFileDialog, where the system has no dialog of the program's own.
#pragma once

#include "native_save_dialog.h"

namespace kokoro::ui {

// askSaveFile() through QFileDialog: Qt's dialog of widgets, or the desktop's that Qt's
// platform theme offers. Its history goes to Qt's settings (QSettings(UserScope, "QtProject")),
// which setUpApplication() leaves no file to be kept in; on Windows they would be the
// registry, where this dialog is not used.
std::optional<ChosenSaveFile> askInQtSaveDialog(QWidget* parent, const QString& title,
                                                const QList<SaveFileType>& types,
                                                const QString& suggestedPath);

} // namespace kokoro::ui
