// The outcome of a command whose end the user is told of, a print or a save: done, or why not.
#pragma once

#include <QString>

namespace kokoro::ui {

struct Outcome {
    bool ok = false;
    // Why not, in Japanese for the user; empty when done.
    QString reason;
    // Not done as far as anyone knows, but it may have been: a print whose end no one saw.
    bool unknown = false;
};

} // namespace kokoro::ui
