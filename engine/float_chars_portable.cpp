// Floats as shortest decimal text, made with printf and strtof alone.
#include "float_chars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kokoro::engine {

namespace {

// Every float from 2^24 up is a whole number, and not every whole number from there is a
// float: std::to_chars writes such a number exactly in fixed form, not its shortest digits.
constexpr float FirstGappedWholeNumber = 16777216.0f;
// Nine significant digits tell every float apart.
constexpr int MostDigits = 9;

// A positive finite float as significant digits d1 d2 ... dn with value d1.d2...dn × 10^exponent.
struct Decimal {
    char digits[MostDigits + 2] = {};
    int count = 0;
    int exponent = 0;
};

// The number correctly rounded to the given count of significant digits.
Decimal rounded(float number, int count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(number));
    Decimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            decimal.digits[decimal.count++] = *c;
        }
    }
    decimal.exponent = std::atoi(c + 1);
    return decimal;
}

// The decimal's value read back as a float, and as a double to weigh how close it is.
double readBack(const Decimal& decimal, float& asFloat) {
    char text[32];
    std::snprintf(text, sizeof text, "%c.%.*se%d", decimal.digits[0], decimal.count - 1,
                  decimal.digits + 1, decimal.exponent);
    asFloat = std::strtof(text, nullptr);
    return std::strtod(text, nullptr);
}

// The decimal one unit of its last digit higher (step 1) or lower (step -1), with as many
// digits; false where that leaves the digits' range.
bool neighbour(const Decimal& decimal, int step, Decimal& out) {
    out = decimal;
    int i = out.count - 1;
    for (; i >= 0; --i) {
        char& digit = out.digits[i];
        if (step > 0 && digit != '9') {
            ++digit;
            break;
        }
        if (step < 0 && digit != '0') {
            --digit;
            break;
        }
        digit = step > 0 ? '0' : '9';
    }
    // A carry out of the first digit, or a borrow that leaves a leading zero, changes the
    // count of digits: such a neighbour is never the shorter text.
    return i >= 0 && out.digits[0] != '0';
}

// The fewest significant digits that read back as the number; where two texts of that length
// do, the one closer to the number.
Decimal shortest(float number) {
    for (int count = 1; count < MostDigits; ++count) {
        const Decimal nearest = rounded(number, count);
        float back = 0;
        readBack(nearest, back);
        if (back == number) {
            return nearest;
        }
        // Beside a power of two the floats below lie closer than those above: the nearest
        // text may miss the number while the next one up or down still reads back as it.
        Decimal found;
        double foundDistance = 0;
        bool any = false;
        for (int step : {-1, 1}) {
            Decimal candidate;
            if (!neighbour(nearest, step, candidate)) {
                continue;
            }
            const double value = readBack(candidate, back);
            const double distance = std::fabs(value - static_cast<double>(number));
            if (back == number && (!any || distance < foundDistance)) {
                found = candidate;
                foundDistance = distance;
                any = true;
            }
        }
        if (any) {
            return found;
        }
    }
    return rounded(number, MostDigits);
}

// The shortest digits without the zeros that end them.
Decimal trimmed(Decimal decimal) {
    while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') {
        --decimal.count;
    }
    return decimal;
}

char* put(char* out, const char* text, int count) {
    return std::copy(text, text + count, out);
}

char* putRepeated(char* out, char c, int count) {
    return std::fill_n(out, std::max(count, 0), c);
}

char* writeFixed(char* out, float magnitude, const Decimal& decimal) {
    if (magnitude >= FirstGappedWholeNumber) {
        char text[FloatCharsCapacity];
        const int length = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(magnitude));
        return put(out, text, length);
    }
    const int whole = decimal.exponent + 1;
    if (whole <= 0) {
        out = put(out, "0.", 2);
        out = putRepeated(out, '0', -whole);
        return put(out, decimal.digits, decimal.count);
    }
    if (whole >= decimal.count) {
        out = put(out, decimal.digits, decimal.count);
        return putRepeated(out, '0', whole - decimal.count);
    }
    out = put(out, decimal.digits, whole);
    *out++ = '.';
    return put(out, decimal.digits + whole, decimal.count - whole);
}

int fixedLength(const Decimal& decimal) {
    const int whole = decimal.exponent + 1;
    if (whole <= 0) {
        return 2 - whole + decimal.count;
    }
    return whole >= decimal.count ? whole : decimal.count + 1;
}

char* writeScientific(char* out, const Decimal& decimal) {
    *out++ = decimal.digits[0];
    if (decimal.count > 1) {
        *out++ = '.';
        out = put(out, decimal.digits + 1, decimal.count - 1);
    }
    char exponent[8];
    const int length = std::snprintf(exponent, sizeof exponent, "e%c%02d",
                                     decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
    return put(out, exponent, length);
}

int scientificLength(const Decimal& decimal) {
    const int exponentDigits = std::abs(decimal.exponent) >= 100 ? 3 : 2;
    return decimal.count + (decimal.count > 1 ? 1 : 0) + 2 + exponentDigits;
}

// The sign and the words for what is not a finite number, as std::to_chars writes them;
// null where the number is finite and nonzero, for the caller to write.
char* writeSpecial(char*& out, float number) {
    if (std::signbit(number)) {
        *out++ = '-';
    }
    if (std::isnan(number)) {
        return put(out, "nan", 3);
    }
    if (std::isinf(number)) {
        return put(out, "inf", 3);
    }
    if (number == 0.0f) {
        *out++ = '0';
        return out;
    }
    return nullptr;
}

} // namespace

char* PortableShortestFixedChars(char* first, char*, float number) {
    char* out = first;
    if (char* end = writeSpecial(out, number)) {
        return end;
    }
    const float magnitude = std::fabs(number);
    return writeFixed(out, magnitude, trimmed(shortest(magnitude)));
}

char* PortableShortestChars(char* first, char*, float number) {
    char* out = first;
    if (char* end = writeSpecial(out, number)) {
        return end;
    }
    const float magnitude = std::fabs(number);
    const Decimal decimal = trimmed(shortest(magnitude));
    if (scientificLength(decimal) < fixedLength(decimal)) {
        return writeScientific(out, decimal);
    }
    return writeFixed(out, magnitude, decimal);
}

} // namespace kokoro::engine
