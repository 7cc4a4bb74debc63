// FirstTwo and SignedNumberText.
#include "text_operations.h"

#include "float_chars.h"

#include <algorithm>
#include <cmath>

namespace kokoro::engine {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Checks no bounds: start plus the text's length must fit the buffer. The returned view begins at
// the buffer's front, so the units before start must already be written.
std::u16string_view copyInto(std::u16string_view text, SignedNumberBuffer& buffer,
                             std::size_t start) {
    std::copy(text.begin(), text.end(), buffer.begin() + start);
    return {buffer.data(), start + text.size()};
}

} // namespace

std::u16string_view FirstTwoView(std::u16string_view text) {
    std::size_t end = 0;
    for (int characters = 0; characters < 2 && end < text.size(); ++characters) {
        // The bound on end + 1 is tested before that unit is read. For 𠮷野家, four units long, the
        // pair moves end to 2 and 野 to 3, so the view holds 𠮷野.
        const bool pair =
            isHighSurrogate(text[end]) && end + 1 < text.size() && isLowSurrogate(text[end + 1]);
        end += pair ? 2 : 1;
    }
    return text.substr(0, end);
}

std::u16string FirstTwo(std::u16string_view text) {
    return std::u16string(FirstTwoView(text));
}

std::u16string_view SignedNumberText(float number, SignedNumberBuffer& buffer) {
    // Negative zero and NaN both compare false here and get the space.
    buffer[0] = number < 0.0f ? u'-' : u' ';
    if (std::isnan(number)) {
        return copyInto(u"nan", buffer, 1);
    }
    if (std::isinf(number)) {
        return copyInto(u"inf", buffer, 1);
    }
    char digits[FloatCharsCapacity];
    // The sign is already in place, so only the magnitude is written: -2.5 gives a minus, then
    // "2.5", four units in all.
    char* end = ShortestFixedChars(digits, digits + sizeof digits, std::fabs(number));
    std::copy(digits, end, buffer.begin() + 1);
    return {buffer.data(), 1 + static_cast<std::size_t>(end - digits)};
}

std::u16string SignedNumberText(float number) {
    // The view points into this local buffer, so its text must be copied into a string before
    // returning.
    SignedNumberBuffer buffer;
    return std::u16string(SignedNumberText(number, buffer));
}

} // namespace kokoro::engine
