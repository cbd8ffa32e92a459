// The program's own rounding, remainder, power and shortest digits give what
// the C maths library and to_chars give.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/float_maths.h"

namespace quorva {
namespace {

// Equal to the last bit, and NaN where NaN.
void expectSameDouble(double expected, double actual, const std::string& what) {
    // NaN has many bit patterns, so a NaN expectation only asks that the result is some NaN and
    // skips the bitwise comparison below.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
        return;
    }
    // Comparing the raw 64-bit patterns tells -0.0 from 0.0 and catches a one-ulp difference; a
    // plain == would treat the two zeros as equal. memcpy is the defined way to read a double's
    // bytes as an integer.
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, &expected, sizeof a);
    std::memcpy(&b, &actual, sizeof b);
    EXPECT_EQ(a, b) << what << ": expected " << expected << ", got " << actual;
}

// Shorthands for the special values used in the case lists below.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The cases are chosen around the places where rounding goes wrong: exact halves of both signs,
// the double just below 0.5 (adding 0.5 to it and flooring gives 1), values near 2^52 where the
// fraction bits run out, huge, subnormal, infinite and NaN inputs, and values just past the 32-bit
// integer range.
TEST(FloatMathsTest, NearestIntegerRoundsHalvesToEvenAsTheLibraryDoes) {
    for (double value : {0.0, -0.0, 0.4, -0.4, 0.5, -0.5, 1.5, 2.5, -2.5, 3.5, 0.49999999999999994, 4503599627370495.5,
                         4503599627370496.0, 9007199254740993.0, 1e300, -1e300, 5e-324, kInfinity, -kInfinity, kNan,
                         2147483647.5, -2147483648.5, 1234.5678 * 10000.0})
        expectSameDouble(std::nearbyint(value), nearestInteger(value), std::to_string(value));
    // A fixed seed makes any failure repeat on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    for (int i = 0; i < 100000; ++i) {
        // Dividing by 2^(i % 20), up to 524288, moves the samples down through many magnitudes, so
        // some have long fractions and some land on halves.
        const double value = spread(random) / (1 << (i % 20));
        expectSameDouble(std::nearbyint(value), nearestInteger(value), std::to_string(value));
    }
}

// The fixed cases cross zero, signed and subnormal operands with a zero, infinite or NaN divisor,
// where the library gives NaN or returns x unchanged.
TEST(FloatMathsTest, ExactRemainderIsTheLibrarysRemainder) {
    for (double x : {0.0, -0.0, 1.0, 7.5, -7.5, 8.0, 1e300, 5e-324, 123456.789, kInfinity, kNan})
        for (double y : {1.0, -3.0, 0.1, 8.0, 1e-300, 5e-324, 0.0, kInfinity, kNan})
            expectSameDouble(std::fmod(x, y), exactRemainder(x, y), std::to_string(x) + " % " + std::to_string(y));
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> spread(0.0, 1e6);
    for (int i = 0; i < 100000; ++i) {
        // Dividing y by up to 2^29 makes quotients x / y of many orders of magnitude, so an exact
        // remainder is needed. The added 1e-9 keeps y above zero.
        const double x = spread(random), y = spread(random) / (1 << (i % 30)) + 1e-9;
        expectSameDouble(std::fmod(x, y), exactRemainder(x, y), std::to_string(x) + " % " + std::to_string(y));
    }
}

// Negative bases with fractional exponents give NaN, and 0 raised to -3 gives infinity, so the
// special results are compared bitwise too.
TEST(FloatMathsTest, PowerIsTheLibrarysPow) {
    for (double base : {2.0, 10.0, 1.05, -2.0, 0.5, 0.0})
        for (double exponent : {0.0, 1.0, 12.0, 0.5, -3.0, 1.5})
            expectSameDouble(std::pow(base, exponent), power(base, exponent),
                             std::to_string(base) + " ^ " + std::to_string(exponent));
}

// The calculator's values are whole ten-thousandths: their digits, from the
// smallest to the largest the calculator holds.
TEST(FloatMathsTest, ShortestScientificMatchesToChars) {
    // The result's ptr marks where the written digits end. to_chars writes no terminating NUL, so
    // the string is built from the range, not from the buffer alone.
    const auto toChars = [](double value) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return std::string(buffer, result.ptr);
    };
    // The fixed values include the smallest subnormal, the largest double, 2^52 and values whose
    // shortest form is longer than their decimal literal suggests.
    for (double value : {1e-4, 0.5, 1.0, 0.1, 0.3, 2.0 / 3.0, 123456789012345.6789, 9.223372036854775e14, 5e-324,
                         1.7976931348623157e308, 1e23, 4503599627370496.0})
        EXPECT_EQ(toChars(value), shortestScientific(value));
    std::mt19937_64 random(5);
    // count runs from 1 to the largest long long. Shifting it right by i % 60 spreads magnitudes
    // from about 9.2e18 down to single digits.
    std::uniform_int_distribution<long long> tenThousandths(1, 9223372036854775807LL);
    for (int i = 0; i < 100000; ++i) {
        const long long count = tenThousandths(random) >> (i % 60);
        const double value = static_cast<double>(count) / 10000.0;
        // ASSERT stops at the first mismatch instead of printing thousands of messages. The count
        // is streamed so the failing value can be rebuilt.
        ASSERT_EQ(toChars(value), shortestScientific(value)) << count;
    }
}

}  // namespace
}  // namespace quorva
