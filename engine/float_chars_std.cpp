// Floats as shortest decimal text, by the standard library's std::to_chars.
#include "float_chars.h"

#include <charconv>

namespace kokoro::engine {

char* ShortestFixedChars(char* first, char* last, float number) {
    return std::to_chars(first, last, number, std::chars_format::fixed).ptr;
}

char* ShortestChars(char* first, char* last, float number) {
    return std::to_chars(first, last, number).ptr;
}

} // namespace kokoro::engine
