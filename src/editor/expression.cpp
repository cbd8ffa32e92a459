// The line calculator: brackets innermost first, then strictly left to right
// with no precedence. Numbers are doubles while working; a finished value is
// a count of ten-thousandths.
#include "editor/expression.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/float_maths.h"

namespace quorva {

namespace {

constexpr int kNoError = 0;
constexpr int kBracketsUnbalanced = 1;
constexpr int kInvalidCharacters = 2;
constexpr int kDivisionByZero = 3;
constexpr int kOutOfRange = 4;

constexpr std::string_view kAllowed = "0123456789-+/\\*(.)^";
constexpr std::string_view kOperators = "+-*/\\^";
constexpr double kLargestValue = 922337203685477.0;
constexpr int kSignificantDigits = 15;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads a number at `at`: an optional sign, then digits with at most one
// decimal point. No digit at all reads as 0. Digit strings too long for a
// double read as infinity (or 0 when they only hold a tiny fraction).
double readNumber(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0.0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    std::string digits;
    bool seenPoint = false;
    bool seenDigit = false;
    bool nonZeroInteger = false;
    for (; at < text.size(); ++at) {
        const char ch = text[at];
        if (isDigit(ch)) {
            seenDigit = true;
            if (!seenPoint && ch != '0') nonZeroInteger = true;
        } else if (ch == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        digits += ch;
    }
    if (!seenDigit) return 0.0;
    // strtod reads "." as the point: the program leaves LC_NUMERIC at "C".
    // (Not from_chars: its library code would bring in the maths library.)
    errno = 0;
    double value = std::strtod(digits.c_str(), nullptr);
    if (errno == ERANGE && (value == 0.0 || std::isinf(value))) value = nonZeroInteger ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

// The nearest 32-bit integer, halves to even; false when there is none.
bool roundToInt32(double value, long long& out) {
    const double rounded = nearestInteger(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
    out = static_cast<long long>(rounded);
    return true;
}

// One operation of the left-to-right pass; sets errorCode when it fails.
double apply(int op, double left, double right, int& errorCode) {
    switch (op) {
        case 1: return left + right;
        case 2: return left - right;
        case 3: return left * right;
        case 4:
            if (right == 0.0) errorCode = kDivisionByZero;
            return errorCode ? 0.0 : left / right;
        case 5: {
            if (right == 0.0) {
                errorCode = kDivisionByZero;
                return 0.0;
            }
            long long dividend = 0;
            long long divisor = 0;
            if (!roundToInt32(left, dividend) || !roundToInt32(right, divisor)) {
                errorCode = kOutOfRange;
                return 0.0;
            }
            if (divisor == 0) {
                errorCode = kDivisionByZero;
                return 0.0;
            }
            return static_cast<double>(dividend / divisor);  // 64-bit: -2^31 \ -1 cannot overflow
        }
        default:
            if (left == 0.0 && right < 0.0) {
                errorCode = kDivisionByZero;
                return 0.0;
            }
            return power(left, right);
    }
}

// The bracket-free pass, strictly left to right.
double evaluateFlat(std::string_view e, int& errorCode) {
    bool haveAccumulator = false;
    double accumulator = 0.0;
    bool previousWasOperator = false;
    for (std::size_t i = 0; i < e.size(); ++i) {
        // A sign at the start or straight after an operator belongs to the number.
        if ((i == 0 || previousWasOperator) && (e[i] == '+' || e[i] == '-')) ++i;
        if (i >= e.size()) break;
        const std::size_t found = kOperators.find(e[i]);
        previousWasOperator = found != std::string_view::npos;
        if (!previousWasOperator) continue;
        const double left = haveAccumulator ? accumulator : readNumber(e, 0);
        const double right = readNumber(e, i + 1);
        haveAccumulator = true;
        if (!std::isfinite(left) || !std::isfinite(right)) {
            errorCode = kOutOfRange;
            return 0.0;
        }
        accumulator = apply(static_cast<int>(found) + 1, left, right, errorCode);
        if (errorCode != kNoError) return 0.0;
        if (!std::isfinite(accumulator)) {
            errorCode = kOutOfRange;
            return 0.0;
        }
    }
    return haveAccumulator ? accumulator : readNumber(e, 0);
}

}  // namespace

std::string normaliseExpression(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (ch == ' ') continue;
        out += (ch == 'x' || ch == 'X') ? '*' : ch;
    }
    return out;
}

void evaluateExpression(std::string& e, int& errorCode, std::int64_t& result) {
    if (errorCode != kNoError) return;

    // A comment after an apostrophe, or an old result after "=", is not worked.
    if (const auto cut = e.find_first_of("'="); cut != std::string::npos) e.resize(cut);

    int depth = 0;
    for (char ch : e) {
        if (kAllowed.find(ch) == std::string_view::npos) {
            errorCode = kInvalidCharacters;
            return;
        }
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
    }
    if (depth != 0) {
        errorCode = kBracketsUnbalanced;
        return;
    }

    for (auto open = e.rfind('('); open != std::string::npos; open = e.rfind('(')) {
        const auto close = e.find(')', open);
        // A ")" before its "(" can balance the count and still leave a group open.
        if (close == std::string::npos) {
            errorCode = kBracketsUnbalanced;
            return;
        }
        std::string group = e.substr(open + 1, close - open - 1);
        std::int64_t groupValue = 0;
        evaluateExpression(group, errorCode, groupValue);
        if (errorCode != kNoError) return;
        std::string text = valueText(groupValue);
        if (text.front() == ' ') text.erase(0, 1);
        e.replace(open, close - open + 1, text);
    }

    const double value = evaluateFlat(e, errorCode);
    if (errorCode != kNoError) return;
    if (!std::isfinite(value) || value > kLargestValue || value < -kLargestValue) {
        errorCode = kOutOfRange;
        return;
    }
    result = static_cast<std::int64_t>(nearestInteger(value * 10000.0));
}

std::string valueText(std::int64_t tenThousandths) {
    if (tenThousandths == 0) return " 0";
    const double value = static_cast<double>(tenThousandths) / 10000.0;

    // Shortest decimal digits of the double, then cut to 15 significant digits.
    const std::string scientificText = shortestScientific(std::fabs(value));
    const std::string_view scientific(scientificText);
    const auto ePos = scientific.find('e');
    std::string digits;
    for (char ch : scientific.substr(0, ePos))
        if (isDigit(ch)) digits += ch;
    int exponent = std::stoi(std::string(scientific.substr(ePos + 1))) + 1;  // value = 0.digits * 10^exponent

    if (digits.size() > kSignificantDigits) {
        const bool roundUp = digits[kSignificantDigits] >= '5';
        digits.resize(kSignificantDigits);
        if (roundUp) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text(1, value < 0 ? '-' : ' ');
    const int count = static_cast<int>(digits.size());
    if (exponent <= 0) {
        text += '.' + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else if (exponent >= count) {
        text += digits + std::string(static_cast<std::size_t>(exponent - count), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(exponent)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent));
    }
    return text;
}

std::string_view lineValueMessage(int errorCode) {
    switch (errorCode) {
        case kBracketsUnbalanced: return "Brackets unbalanced";
        case kInvalidCharacters: return "Invalid characters";
        case kDivisionByZero: return "Division by zero";
        case kOutOfRange: return "# Out of Range";
        default: return {};
    }
}

}  // namespace quorva
