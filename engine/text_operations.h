// Text operations that the catalogues share: shortening a name and writing a number.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kokoro::engine {

// The first two characters of a text, or the whole text when it is shorter. A
// surrogate pair counts as one character and is never cut; a lone surrogate
// counts as one character too.
std::u16string FirstTwo(std::u16string_view text);

// FirstTwo as a view into the text itself, for composing without a copy.
std::u16string_view FirstTwoView(std::u16string_view text);

// The number as the shortest decimal text that reads back as the same float,
// never in exponent form, behind a sign position: a space when the number is not
// negative (also for negative zero), a minus sign when it is.
std::u16string SignedNumberText(float number);

// Room for the longest SignedNumberText: the sign position, then "0." and the 45
// digits of the smallest subnormal float.
using SignedNumberBuffer = std::array<char16_t, 64>;

// SignedNumberText written into the caller's buffer, so that a composition can size
// its text before it copies the number in. The view points into the buffer.
std::u16string_view SignedNumberText(float number, SignedNumberBuffer& buffer);

} // namespace kokoro::engine
