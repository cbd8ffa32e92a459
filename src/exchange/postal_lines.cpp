/*
 * Reads a city line in "Locality, Region Code" or "Code Locality" form and writes it back with the
 * postcode last or first. readAddressLines splits a card's address lines into street lines and a
 * country at the last line that reads as a city line.
 */
#include "exchange/postal_lines.h"

#include <algorithm>

#include "exchange/card.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

bool hasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool isUpperLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }

std::vector<std::string_view> tokensOf(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (true) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        i = end;
    }
    return tokens;
}

std::string joinTokens(const std::vector<std::string_view>& tokens, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + std::string(tokens[i]);
    return out;
}

}  // namespace

std::optional<CityLine> readCityLine(std::string_view line) {
    line = trim(line);
    // The last comma splits, so the locality may hold commas of its own.
    const std::size_t comma = line.rfind(',');
    if (comma != std::string_view::npos && comma > 0) {
        CityLine city{std::string(trim(line.substr(0, comma))), "", ""};
        const std::vector<std::string_view> tokens = tokensOf(line.substr(comma + 1));
        std::size_t codeStart = tokens.size();
        while (codeStart > 0 && tokens.size() - codeStart < 2 && hasDigit(tokens[codeStart - 1])) --codeStart;
        city.region = joinTokens(tokens, 0, codeStart);
        city.code = joinTokens(tokens, codeStart, tokens.size());
        const bool twoLetterRegion =
            city.region.size() == 2 && isUpperLetter(city.region[0]) && isUpperLetter(city.region[1]);
        // "Acme, Inc." has no code and a region that is not two capitals, so it is no city line;
        // "Austin, TX" is one, without a code.
        if (city.locality.empty() || hasDigit(city.region) || (city.code.empty() && !twoLetterRegion))
            return std::nullopt;
        return city;
    }
    const std::vector<std::string_view> tokens = tokensOf(line);
    // Without a comma, the first token must have four or more characters including a digit, and no
    // later token may have a digit, as in "75001 Paris".
    if (tokens.size() < 2 || tokens[0].size() < 4 || !hasDigit(tokens[0])) return std::nullopt;
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (hasDigit(tokens[i])) return std::nullopt;
    return CityLine{joinTokens(tokens, 1, tokens.size()), "", std::string(tokens[0])};
}

std::string formatCityLine(const CityLine& city) {
    std::string out = city.locality;
    // The comma goes only between locality and region; "Paris" with the code 75001 gives "Paris
    // 75001".
    if (!city.region.empty()) out += (out.empty() ? "" : ", ") + city.region;
    if (!city.code.empty()) out += (out.empty() ? "" : " ") + city.code;
    return out;
}

std::string formatCityLine(const CityLine& city, CityOrder order) {
    if (order == CityOrder::PostcodeLast) return formatCityLine(city);
    std::string out = city.code;
    if (!city.locality.empty()) out += (out.empty() ? "" : " ") + city.locality;
    if (!city.region.empty() && !equalIgnoringCase(city.region, city.locality))
        out += (out.empty() ? "" : ", ") + city.region;
    return out;
}

PostalAddress readAddressLines(const std::vector<std::string>& lines) {
    PostalAddress address;
    std::size_t cityAt = lines.size();
    // Searched from the end, so the last city line wins. With none, cityAt stays at the size,
    // every line is street and hasCity stays false.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (auto city = readCityLine(lines[i])) {
            address.city = *city;
            address.hasCity = true;
            cityAt = i;
            break;
        }
    }
    for (std::size_t i = 0; i < std::min(cityAt, lines.size()); ++i) address.street.push_back(lines[i]);
    // Lines after the city line join with ", " into the country.
    for (std::size_t i = cityAt + 1; i < lines.size(); ++i)
        address.country += (address.country.empty() ? "" : ", ") + lines[i];
    return address;
}

}  // namespace quorva::exchange
