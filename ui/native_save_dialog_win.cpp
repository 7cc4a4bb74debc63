// The save dialog on Windows: Windows' own changes the suffix in its name box itself; Qt's own,
// which the program falls back on where there is no native one, does not.
#include "native_save_dialog.h"

#include <QFileDialog>
#include <QLineEdit>

namespace kokoro::ui {

bool followsFilterItself(const QFileDialog& dialog) {
    // Only Qt's own dialog is made of widgets, its name box among them.
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) == nullptr;
}

} // namespace kokoro::ui
