// Text operations that the catalogues share: shortening a name and writing a number.
#pragma once

#include <string>
#include <string_view>

namespace kokoro {

// The first two characters of a text, or the whole text when it is shorter. A
// surrogate pair counts as one character and is never cut; a lone surrogate
// counts as one character too.
std::u16string FirstTwo(std::u16string_view text);

// The number as the shortest decimal text that reads back as the same float,
// never in exponent form, behind a sign position: a space when the number is not
// negative (also for negative zero), a minus sign when it is.
std::u16string SignedNumberText(float number);

} // namespace kokoro
