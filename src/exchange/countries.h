#pragma once
// Countries as addresses name them, and the order each writes its city line
// in: the postcode before the city for most of Europe and Latin America
// ("28014 Madrid"), after it for the United States, Canada, the United
// Kingdom, Australia and most of Asia ("Springfield, IL 62704").

#include <optional>
#include <string>
#include <string_view>

namespace quorva::exchange {

enum class CityOrder { PostcodeFirst, PostcodeLast };

struct Country {
    std::string_view code;  // ISO 3166 alpha-2, upper case
    CityOrder order;
};

// The country `name` (CP437) names: its English or own name ("Germany",
// "Deutschland") or its ISO 3166 code of two or three letters, in any case,
// with or without accents and dots. Nothing for a name not in the table.
std::optional<Country> countryNamed(std::string_view name);

// The order of a country's city line; the US order for a country not in the table.
CityOrder cityOrderOf(std::string_view countryName);

// The territory of a locale name, as the user's own country: "de_DE.UTF-8"
// gives "DE", "en_GB@euro" "GB"; "C", "POSIX" and names without one give "".
std::string countryOfLocale(std::string_view locale);

}  // namespace quorva::exchange
