// The checked product of a draw, by the floating-point status flags of the C library.
#include "random_source.h"

#include <cfenv>

namespace kokoro::engine {

double CheckedProduct(double multiplicand, double multiplier) {
    // The volatile operands keep the multiplication between the clearing and the
    // testing of the status flags.
    volatile double left = multiplicand;
    volatile double right = multiplier;
    // Clearing the flags costs far more than testing them, and they are rarely set.
    constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    if (std::fetestexcept(Faults)) {
        std::feclearexcept(Faults);
    }
    volatile double product = left * right;
    if (std::fetestexcept(Faults)) {
        throw ArithmeticError("The arithmetic of a random draw overflowed or gave no number");
    }
    return product;
}

} // namespace kokoro::engine
