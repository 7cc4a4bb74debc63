// The nickname catalogue: joke nicknames built around the user's names.
#pragma once

#include "records.h"

#include <string>

namespace kokoro::engine {

// The nickname at a slot for the profile's names and gender; an empty text for a
// slot the catalogue does not hold.
std::u16string nicknameFor(const Profile&, int slot);

} // namespace kokoro::engine
