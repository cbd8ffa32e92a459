#pragma once
// Characters that code page 437 lacks, turned into the nearest CP437 text.

#include <string>

namespace quorva {

// The C library's transliteration of `ch` to CP437: ş gives "s", ø "o",
// € "EUR"; empty when there is none. Characters CP437 has are the caller's
// business (cp437::fromUnicode): this is the fallback for the rest.
std::string transliterate(char32_t ch);

}  // namespace quorva
