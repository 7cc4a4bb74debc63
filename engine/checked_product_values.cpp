// The checked product of a draw, by the values alone, where floating-point arithmetic keeps no
// status flags (WebAssembly).
#include "random_source.h"

#include <cmath>

namespace kokoro::engine {

// A product raises an invalid operation where it gives no number (WebAssembly tells no
// signalling not-a-number from a quiet one, so any is refused), and an overflow exactly where it
// gives an infinity from finite numbers; a product divides by no zero.
double CheckedProduct(double multiplicand, double multiplier) {
    const double product = multiplicand * multiplier;
    const bool invalid = std::isnan(product);
    const bool overflow =
        std::isinf(product) && std::isfinite(multiplicand) && std::isfinite(multiplier);
    if (invalid || overflow) {
        throw ArithmeticError("The arithmetic of a random draw overflowed or gave no number");
    }
    return product;
}

} // namespace kokoro::engine
