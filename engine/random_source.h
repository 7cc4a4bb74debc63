// The program's source of random numbers and the draws made from it.
#pragma once

#include <random>
#include <stdexcept>

namespace kokoro::engine {

// Raised when a draw meets a number it cannot use or its arithmetic goes wrong.
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Uniform single-precision numbers in [0, 1). A default-constructed source runs a
// fixed sequence; seedFromClock starts a new one from the current time.
class RandomSource {
public:
    RandomSource() = default;
    virtual ~RandomSource() = default;

    void seedFromClock();

    // The next number, at least 0 and below 1.
    virtual float next();

private:
    std::mt19937 generator_;
};

// The product of two numbers, or ArithmeticError when the multiplication raises an
// invalid operation, a division by zero or an overflow.
double CheckedProduct(double multiplicand, double multiplier);

// A catalogue slot from 0 to 14, made from one number of the source.
int DrawSlot(RandomSource&);

// The code number, at least 0 and below 100, made from one number of the source.
float DrawCodeNumber(RandomSource&);

} // namespace kokoro::engine
