#pragma once
// Case folding as the program does it everywhere: a-z become A-Z; every other
// byte, CP437 letters above 127 included, stays as it is.

#include <string>
#include <string_view>

namespace quorva {

constexpr char upperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

inline std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& ch : result) ch = upperAscii(ch);
    return result;
}

// Names compared without regard to the case of a-z.
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

}  // namespace quorva
