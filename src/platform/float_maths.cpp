#include "platform/float_maths.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quorva {

double nearestInteger(double value) {
    // From 2^52 on every double is an integer. Below it, adding 2^52 leaves
    // no bits for a fraction, so the addition itself rounds, halves to even,
    // and taking 2^52 away again is exact.
    constexpr double kNoFraction = 4503599627370496.0;  // 2^52
    if (!(std::fabs(value) < kNoFraction)) return value;  // also infinities and NaN
    if (std::signbit(value)) return -((-value + kNoFraction) - kNoFraction);  // keeps -0.0
    return (value + kNoFraction) - kNoFraction;
}

double exactRemainder(double x, double y) {
    if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(y)) return x;
    double rest = std::fabs(x);
    const double divisor = std::fabs(y);
    // Takes away the divisor's power-of-two multiples, largest first: each
    // is taken while the rest lies between one and two times it, where the
    // subtraction is exact. Doubling and halving the divisor are exact too.
    double multiple = divisor;
    while (multiple * 2 <= rest) multiple *= 2;
    while (multiple >= divisor) {
        if (rest >= multiple) rest -= multiple;
        multiple /= 2;
    }
    return std::signbit(x) ? -rest : rest;
}

double power(double base, double exponent) {
    // Stays loaded once loaded: later powers find it at once.
    void* library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) return std::numeric_limits<double>::quiet_NaN();
    using Pow = double (*)(double, double);
    const auto pow = reinterpret_cast<Pow>(dlsym(library, "pow"));
    const double result = pow != nullptr ? pow(base, exponent) : std::numeric_limits<double>::quiet_NaN();
    dlclose(library);
    return result;
}

std::string shortestScientific(double value) {
    // The correctly rounded digits at each length in turn: the first that
    // reads back is the shortest, and the closest of that length. (17
    // significant digits always read back.) printf and strtod use the C
    // locale's ".": the program never changes LC_NUMERIC.
    char buffer[40];
    for (int decimals = 0; decimals <= 16; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace quorva
