/*
 * Reads the number at the start of typed text after dropping every blank and tab, building a plain
 * decimal string that strtod then converts.
 */
#include "platform/leading_number.h"

#include <cstdlib>
#include <string>

namespace quorva {

double leadingNumber(std::string_view typed) {
    std::string text;
    for (char ch : typed)
        if (ch != ' ' && ch != '\t') text += ch;
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    std::size_t i = 0;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool hasDigits = false;
    for (; isDigit(i); ++i, hasDigits = true) number += text[i];
    if (i < text.size() && text[i] == '.')
        for (number += text[i++]; isDigit(i); ++i, hasDigits = true) number += text[i];
    if (!hasDigits) return 0;
    // D is rewritten as e for strtod, so "-12.5d3x" gives -12.5e3, which is -12500.
    if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
        std::size_t k = i + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
        // An exponent marker with no digits after it, as in "1e+", is left out, so that text reads
        // 1.
        if (isDigit(k)) {
            for (; isDigit(k); ++k) exponent += text[k];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace quorva
