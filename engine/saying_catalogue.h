// The saying catalogue: proverbs and catch phrases with the user's name spliced in.
#pragma once

#include "records.h"

#include <string>

namespace kokoro::engine {

// The saying at a slot for the profile's names; an empty text for a slot the
// catalogue does not hold.
std::u16string sayingFor(const Profile&, int slot);

} // namespace kokoro::engine
