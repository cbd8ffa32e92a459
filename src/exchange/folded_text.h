#pragma once
// Card text folded for finding: a-z as A-Z, and CP437's accented letters as
// their plain letters (é as E, Å as A, æ as AE, ß as SS), so that
// "kierkegard", "KIERKEGÅRD" and "Kierkegård" read the same.

#include <string>
#include <string_view>

namespace quorva::exchange {

std::string foldedForSearch(std::string_view cp437);

}  // namespace quorva::exchange
