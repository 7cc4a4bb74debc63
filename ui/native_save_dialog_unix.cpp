// The save dialog on Unix: neither Qt's own nor the desktop's changes the name in its box.
#include "native_save_dialog.h"

namespace kokoro::ui {

bool followsFilterItself(const QFileDialog&) {
    return false;
}

} // namespace kokoro::ui
