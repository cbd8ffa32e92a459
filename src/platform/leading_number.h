#pragma once
// Typed numbers (the command-line colour, a record number, a copy count) are
// read the way the program always read them: blanks are ignored, then an
// optional sign, digits with at most one decimal point and an optional exponent
// (E or D) are taken as far as they form a number; no number reads as 0.

#include <string_view>

namespace quorva {

double leadingNumber(std::string_view text);

}  // namespace quorva
