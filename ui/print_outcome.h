// The outcome of a print as the user is told it: done, or why not, in Japanese.
#pragma once

#include <QString>

namespace kokoro::ui {

struct PrintOutcome {
    bool ok = false;
    QString reason;
};

} // namespace kokoro::ui
