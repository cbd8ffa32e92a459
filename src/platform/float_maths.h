#pragma once
// The few maths functions the program uses, without linking the C maths
// library: loading it costs every start a third of a megabyte of memory and
// its relocations, for three functions. Rounding and remainder are exact
// operations, computed here exactly; pow comes from the maths library itself,
// loaded the first time a power is asked for.

#include <string>

namespace quorva {

// The nearest integer, halves to the even one (nearbyint in the default rounding).
double nearestInteger(double value);
// The remainder of x / y with the sign of x, exact (fmod).
double exactRemainder(double x, double y);
// base raised to exponent (pow); NaN when the maths library cannot be loaded.
double power(double base, double exponent);
// The fewest significant digits that read back as `value`, in the form
// "d.ddde+XX" (what to_chars gives in scientific form; its library code would
// bring in the maths library).
std::string shortestScientific(double value);

}  // namespace quorva
