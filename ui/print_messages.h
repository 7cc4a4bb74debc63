// What the user is told of a print that did not print.
#pragma once

#include "outcome.h"
#include "print_job.h"

namespace kokoro::ui {

// The outcome of a print in the user's words: the failure, then the print system's reason on
// a line of its own.
Outcome printOutcome(const kokoro::platform::PrintOutcome& outcome);

} // namespace kokoro::ui
