// FirstTwo and SignedNumberText.
#include "text_operations.h"

#include <charconv>
#include <cmath>

namespace kokoro {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The widest fixed-notation float is the smallest subnormal: "0." and 45 digits.
constexpr std::size_t kNumberTextCapacity = 64;

} // namespace

std::u16string FirstTwo(std::u16string_view text) {
    std::size_t end = 0;
    for (int characters = 0; characters < 2 && end < text.size(); ++characters) {
        const bool pair =
            isHighSurrogate(text[end]) && end + 1 < text.size() && isLowSurrogate(text[end + 1]);
        end += pair ? 2 : 1;
    }
    return std::u16string(text.substr(0, end));
}

std::u16string SignedNumberText(float number) {
    const bool negative = number < 0.0f;
    std::u16string text(1, negative ? u'-' : u' ');
    if (std::isnan(number)) {
        return text + u"nan";
    }
    if (std::isinf(number)) {
        return text + u"inf";
    }
    char digits[kNumberTextCapacity];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, std::fabs(number), std::chars_format::fixed)
            .ptr;
    text.append(digits, end);
    return text;
}

} // namespace kokoro
