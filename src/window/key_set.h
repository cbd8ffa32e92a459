#pragma once
// A few KeyCodes by name: the keys that end a menu or a prompt.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace quorva {

class KeySet {
public:
    constexpr KeySet() = default;
    // At most 16 keys: more is refused when compiled, or throws.
    constexpr KeySet(std::initializer_list<int> keys) {
        for (int key : keys) keys_.at(count_++) = key;
    }
    constexpr bool contains(int key) const {
        return std::find(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(count_), key) !=
               keys_.begin() + static_cast<std::ptrdiff_t>(count_);
    }

private:
    std::array<int, 16> keys_{};
    std::size_t count_ = 0;
};

}  // namespace quorva
