// Floats written as the shortest decimal text that reads back as the same float.
#pragma once

namespace kokoro::engine {

// Room enough for any float in either form: a sign, "0." and the 45 digits of the smallest
// subnormal float, or the 39 digits of the largest float.
inline constexpr int FloatCharsCapacity = 64;

// Writes the number as std::to_chars(first, last, number, std::chars_format::fixed) does and
// returns the end of the text; [first, last) holds at least FloatCharsCapacity characters.
// A whole number too large for every integer to be a float is written exactly.
char* ShortestFixedChars(char* first, char* last, float number);

// Writes the number as std::to_chars(first, last, number) does: fixed or scientific, whichever
// is shorter, fixed where both are as long.
char* ShortestChars(char* first, char* last, float number);

// The same two, made with the C library's printf and strtof alone, for a standard library
// that has no floating-point std::to_chars (emscripten's). They write code point for code
// point what std::to_chars writes.
char* PortableShortestFixedChars(char* first, char* last, float number);
char* PortableShortestChars(char* first, char* last, float number);

} // namespace kokoro::engine
