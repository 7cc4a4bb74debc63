// Floats as shortest decimal text, by the C library, where std::to_chars has no float.
#include "float_chars.h"

namespace kokoro::engine {

char* ShortestFixedChars(char* first, char* last, float number) {
    return PortableShortestFixedChars(first, last, number);
}

char* ShortestChars(char* first, char* last, float number) {
    return PortableShortestChars(first, last, number);
}

} // namespace kokoro::engine
