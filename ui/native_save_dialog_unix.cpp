// The save dialog on Unix: Qt's, or the desktop's that Qt's platform theme reaches.
#include "native_save_dialog.h"

#include "qt_save_dialog.h"

namespace kokoro::ui {

std::optional<ChosenSaveFile> askSaveFile(QWidget* parent, const QString& title,
                                          const QList<SaveFileType>& types,
                                          const QString& suggestedPath) {
    return askInQtSaveDialog(parent, title, types, suggestedPath);
}

} // namespace kokoro::ui
