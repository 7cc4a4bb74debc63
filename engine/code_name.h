// The code name: a prefix by leaning, the surname, a suffix by temperament and a number.
#pragma once

#include "records.h"

#include <string>

namespace kokoro::engine {

// Prefix + surname + suffix + SignedNumberText(number). No leaning gives no prefix,
// no temperament no suffix.
std::u16string codeNameFor(const Profile&, float number);

} // namespace kokoro::engine
