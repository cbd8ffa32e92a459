/*
 * Hashes bytes with XXH3, either in one call or piece by piece through a streaming state so that
 * pieces hash as one joined string, and turns hashes into exactly 16 lower-case hex digits and
 * back.
 */
#include "platform/content_hash.h"

// Compiled in here (header only): the program loads no library for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace quorva {

std::uint64_t contentHash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::uint64_t contentHash(std::span<const std::string_view> pieces) {
    XXH3_state_t state;
    // A state on the stack must be initialised before its reset.
    XXH3_INITSTATE(&state);
    XXH3_64bits_reset(&state);
    for (std::string_view piece : pieces) XXH3_64bits_update(&state, piece.data(), piece.size());
    return XXH3_64bits_digest(&state);
}

std::string hashText(std::uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit leftward, four bits at a time, so leading zeros stay: 255 gives
    // fourteen zeros then "ff".
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
    return text;
}

bool readHashText(std::string_view text, std::uint64_t& hash) {
    if (text.size() != 16) return false;
    std::uint64_t value = 0;
    for (char ch : text) {
        int digit = 0;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else return false;
        // Upper-case digits are refused, so only hashText's form reads back.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    hash = value;
    return true;
}

}  // namespace quorva
