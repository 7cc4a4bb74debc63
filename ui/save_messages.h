// What the user is told of a save that did not save.
#pragma once

#include "outcome.h"
#include "whole_file_write.h"

#include <optional>

namespace kokoro::ui {

// The outcome of writing the file of that path in the user's words: what could not be done
// to which file, then why.
Outcome saveOutcome(const QString& path, const std::optional<kokoro::platform::WriteFailure>&);

} // namespace kokoro::ui
