// The special-move catalogues: one table of joke moves for each leaning.
#pragma once

#include "records.h"

#include <string>

namespace kokoro::engine {

// The move at a slot of the table for the leaning, composed with the profile's
// names; an empty text for a leaning or slot the tables do not hold.
std::u16string specialMoveFor(const Profile&, Leaning, int slot);

} // namespace kokoro::engine
