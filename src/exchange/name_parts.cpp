/*
 * Splits a written name into prefix, given, additional, family and suffix, either in a comma form
 * with the family first or in reading order. takeTitles strips titles from both ends before the
 * remaining words are assigned. joinName puts the parts back in reading order.
 */
#include "exchange/name_parts.h"

#include <array>
#include <vector>

#include "exchange/card.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

constexpr std::array<std::string_view, 14> kPrefixes = {"DR", "MR", "MRS", "MS", "MISS", "MX", "PROF", "REV",
                                                        "SIR", "DAME", "HON", "FR", "CAPT", "MME"};
constexpr std::array<std::string_view, 10> kSuffixes = {"JR", "SR", "II", "III", "IV", "PHD", "MD", "ESQ", "DDS", "MBA"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    // Dots are ignored: "Ph.D." compares as PHD and "Dr." as DR.
    if (!word.empty() && word.back() == '.') word.remove_suffix(1);
    std::string bare;
    for (char ch : word)
        if (ch != '.') bare.push_back(ch);
    for (std::string_view candidate : words)
        if (equalIgnoringCase(bare, candidate)) return true;
    return false;
}

// Only spaces separate words.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(start, end - start));
        i = end;
    }
    return words;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

// Prefixes off the front and suffixes off the back of `words`.
void takeTitles(std::vector<std::string>& words, NameParts& parts) {
    std::size_t first = 0;
    while (first + 1 < words.size() && isOneOf(words[first], kPrefixes)) ++first;
    parts.prefix = joined(words, 0, first);
    words.erase(words.begin(), words.begin() + static_cast<long>(first));
    std::size_t last = words.size();
    while (last > 1 && isOneOf(words[last - 1], kSuffixes)) --last;
    parts.suffix = joined(words, last, words.size());
    words.resize(last);
}

}  // namespace

NameParts splitName(std::string_view name) {
    NameParts parts;
    name = trim(name);
    const std::size_t comma = name.find(',');
    if (comma != std::string_view::npos) {
        // Titles are looked for only after the comma, so "Smith Jr., John" keeps "Jr." in the
        // family name.
        std::vector<std::string> family = wordsOf(name.substr(0, comma));
        std::vector<std::string> rest = wordsOf(name.substr(comma + 1));
        // "Smith, John, Jr." keeps its suffix after a second comma.
        std::vector<std::string> given;
        for (std::string& word : rest) {
            // A word's trailing comma goes, and a lone "," becomes empty and is dropped: "Smith,
            // John, Jr." gives the given name John and the suffix "Jr.".
            if (!word.empty() && word.back() == ',') word.pop_back();
            if (!word.empty()) given.push_back(word);
        }
        takeTitles(given, parts);
        parts.family = joined(family, 0, family.size());
        if (!given.empty()) parts.given = given.front();
        // "Smith, Dr. John Q." gives prefix Dr., given John, additional Q. and family Smith.
        parts.additional = joined(given, given.empty() ? 0 : 1, given.size());
        return parts;
    }
    std::vector<std::string> words = wordsOf(name);
    takeTitles(words, parts);
    if (words.empty()) return parts;
    // "Dr. John Q. Smith Jr." gives the same parts plus the suffix Jr.; a single word left is the
    // family name only.
    parts.family = words.back();
    if (words.size() > 1) parts.given = words.front();
    if (words.size() > 2) parts.additional = joined(words, 1, words.size() - 1);
    return parts;
}

// Empty parts are skipped, so a comma-form name comes back in reading order.
std::string joinName(const NameParts& parts) {
    std::string out;
    for (const std::string* part : {&parts.prefix, &parts.given, &parts.additional, &parts.family, &parts.suffix})
        if (!part->empty()) out += (out.empty() ? "" : " ") + *part;
    return out;
}

}  // namespace quorva::exchange
