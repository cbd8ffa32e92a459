#pragma once
// A fast 64-bit hash of bytes (XXH3, from the xxHash library): tells whether
// text changed since it was last seen. Not for secrets.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorva {

std::uint64_t contentHash(std::string_view bytes);
// The hash of the pieces one after another, as if they were one string.
std::uint64_t contentHash(std::span<const std::string_view> pieces);

// A hash as 16 lower-case hex digits, and back (nothing unless exactly that).
std::string hashText(std::uint64_t hash);
bool readHashText(std::string_view text, std::uint64_t& hash);

}  // namespace quorva
