/*
 * Reads a trimmed card line as an e-mail address, a web address, a phone number or text, trying
 * them in that order. A label only counts when what afterLabel leaves after it passes the check.
 * emailAddressesIn finds addresses inside free text instead.
 */
#include "exchange/line_meaning.h"

#include <array>
#include <cctype>
#include <optional>

#include "exchange/card.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

struct Label {
    std::string_view word;
    std::string_view type;
};

// Label words with the vCard TYPE they give; "" leaves the phone untyped. afterLabel wants whole
// words, so "TEL" never matches the start of "TELEPHONE 555 1234".
constexpr std::array<Label, 16> kPhoneLabels = {{
    {"TELEPHONE", ""}, {"PHONE", ""}, {"TEL", ""}, {"HOME", "home"}, {"WORK", "work"}, {"OFFICE", "work"},
    {"BUSINESS", "work"}, {"CELL", "cell"}, {"MOBILE", "cell"}, {"FAX", "fax"}, {"PAGER", "pager"},
    {"H", "home"}, {"W", "work"}, {"C", "cell"}, {"M", "cell"}, {"F", "fax"},
}};
// The empty label is tried last, here and in the next table, and takes the line unlabelled.
constexpr std::array<std::string_view, 5> kEmailLabels = {"E-MAIL", "EMAIL", "MAIL", "E", ""};
constexpr std::array<std::string_view, 5> kUrlLabels = {"HOMEPAGE", "WEB", "URL", "WWW", ""};

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// `text` without a leading `word` (any case) and the ':' '.' '-' and blanks
// after it; nothing when it does not start with the word as a whole word.
std::optional<std::string_view> afterLabel(std::string_view text, std::string_view word) {
    if (word.empty()) return text;
    // At least one character must follow the word; rest.front() below relies on it.
    if (text.size() <= word.size() || !equalIgnoringCase(text.substr(0, word.size()), word)) return std::nullopt;
    std::string_view rest = text.substr(word.size());
    if (std::isalnum(static_cast<unsigned char>(rest.front())) || rest.front() == '@') return std::nullopt;
    // Any mix of separators may follow ("Tel.: 555 1234"); a label with nothing after it gives
    // nothing.
    const std::size_t start = rest.find_first_not_of(" :.-");
    if (start == std::string_view::npos) return std::nullopt;
    return rest.substr(start);
}

bool isPhoneNumber(std::string_view text) {
    // An extension at the end: x12, ext 12, ext. 12.
    std::string upper = upperAscii(text);
    std::size_t end = upper.size();
    // In "555-123-4567 ext. 12", "EXT." is found at 13 with the tail "12", all digits, so only the
    // part before it is checked below.
    for (std::string_view mark : {"EXT.", "EXT", "X"}) {
        const std::size_t at = upper.rfind(mark);
        if (at == std::string::npos || at == 0) continue;
        std::string_view tail = std::string_view(upper).substr(at + mark.size());
        const std::size_t digits = tail.find_first_not_of(' ');
        if (digits == std::string_view::npos) continue;
        tail = tail.substr(digits);
        if (!tail.empty() && tail.find_first_not_of("0123456789") == std::string_view::npos) {
            end = at;
            break;
        }
    }
    int digitCount = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char ch = upper[i];
        if (isDigit(ch)) ++digitCount;
        else if (std::string_view("+-()./ ").find(ch) == std::string_view::npos) return false;
    }
    // So "-12345678" fails on its first character despite its eight digits.
    return digitCount >= 6 && (isDigit(upper.front()) || upper.front() == '+' || upper.front() == '(');
}

bool isEmailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
    // Blanks, control bytes, bytes of 127 and above (CP437 letters too) and the listed punctuation
    // all rule the text out.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) <= ' ' || static_cast<unsigned char>(ch) >= 127 ||
            std::string_view("<>(),;:\"[]\\").find(ch) != std::string_view::npos)
            return false;
    return true;
}

bool isWebAddress(std::string_view text) {
    if (text.find(' ') != std::string_view::npos) return false;
    for (std::string_view start : {"HTTP://", "HTTPS://", "WWW."})
        if (text.size() > start.size() && equalIgnoringCase(text.substr(0, start.size()), start)) return true;
    return false;
}

}  // namespace

LineMeaning readLine(std::string_view line) {
    const std::string_view text = trim(line);
    if (text.empty()) return {};
    for (std::string_view label : kEmailLabels)
        if (auto rest = afterLabel(text, label); rest && isEmailAddress(*rest))
            return {LineKind::Email, std::string(*rest), ""};
    for (std::string_view label : kUrlLabels)
        if (auto rest = afterLabel(text, label); rest && isWebAddress(*rest))
            return {LineKind::Url, std::string(*rest), ""};
    // A bare number gets no type; "Cell 555 123 4567" fails here on its letters and gets "cell"
    // below.
    if (isPhoneNumber(text)) return {LineKind::Phone, std::string(text), ""};
    for (const Label& label : kPhoneLabels)
        if (auto rest = afterLabel(text, label.word); rest && isPhoneNumber(*rest))
            return {LineKind::Phone, std::string(*rest), std::string(label.type)};
    return {LineKind::Text, std::string(text), ""};
}

std::vector<std::string> emailAddressesIn(std::string_view text) {
    std::vector<std::string> addresses;
    constexpr std::string_view kBetween = " \t<>()[],;:\"'";
    std::size_t start = text.find_first_not_of(kBetween);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(kBetween, start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
        while (!word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?')) word.remove_suffix(1);
        if (isEmailAddress(word)) addresses.emplace_back(word);
        start = end == std::string_view::npos ? end : text.find_first_not_of(kBetween, end);
    }
    return addresses;
}

}  // namespace quorva::exchange
