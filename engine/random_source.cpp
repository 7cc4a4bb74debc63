// The random source: a Mersenne Twister cut to 24-bit single-precision numbers.
#include "random_source.h"

#include "float_chars.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

namespace kokoro::engine {

namespace {

constexpr int FloatMantissaBits = 24;
constexpr double SlotCount = 15.0;
constexpr double CodeNumberScale = 100.0;

// Takes one number from the source and refuses anything outside [0, 1).
float drawUnitNumber(RandomSource& source) {
    const float number = source.next();
    if (!std::isfinite(number) || number < 0.0f || number >= 1.0f) {
        char digits[FloatCharsCapacity];
        char* end = ShortestChars(digits, digits + sizeof digits, number);
        throw ArithmeticError("The random source gave " + std::string(digits, end) +
                              ", which is not a number at least 0 and below 1");
    }
    return number;
}

void storeClockTicks(std::uint64_t ticks, std::uint32_t* words) {
    words[0] = static_cast<std::uint32_t>(ticks);
    words[1] = static_cast<std::uint32_t>(ticks >> 32);
}

} // namespace

void RandomSource::seedFromClock() {
    // Nanoseconds from two clocks, so that runs started within the same second differ.
    std::uint32_t words[4];
    storeClockTicks(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                               std::chrono::nanoseconds(1)),
                    words);
    storeClockTicks(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch() /
                                   std::chrono::nanoseconds(1)),
        words + 2);
    std::seed_seq seed(std::begin(words), std::end(words));
    generator_.seed(seed);
}

float RandomSource::next() {
    // The top 24 bits fill a float's mantissa exactly, so the result is never 1.
    const auto bits = generator_() >> (32 - FloatMantissaBits);
    return std::ldexp(static_cast<float>(bits), -FloatMantissaBits);
}

int DrawSlot(RandomSource& source) {
    const double product = CheckedProduct(drawUnitNumber(source), SlotCount);
    return static_cast<int>(product);
}

float DrawCodeNumber(RandomSource& source) {
    return static_cast<float>(CheckedProduct(drawUnitNumber(source), CodeNumberScale));
}

} // namespace kokoro::engine
