/*
 * Looks up countries by name or ISO code in a fixed table and tells which side of the city each
 * writes its postcode. A name is reduced to the letters A–Z left after foldedForSearch. It is then
 * compared with each row's two- and three-letter codes and its "|"-separated names, row by row in
 * table order, and the first match wins. countryOfLocale stands apart: it reads the territory out
 * of a locale name without checking it against the table.
 */
#include "exchange/countries.h"

#include <array>

#include "exchange/folded_text.h"

namespace quorva::exchange {

namespace {

// Short names that keep each table row on one line.
constexpr CityOrder kFirst = CityOrder::PostcodeFirst;
constexpr CityOrder kLast = CityOrder::PostcodeLast;

struct CountryNames {
    std::string_view code;
    std::string_view code3;
    // The side of the city the postcode is written on.
    CityOrder order;
    // Names folded as they are compared (upper case, letters alone, no
    // accents), separated by "|".
    std::string_view names;
};

// Scanned from the top by countryNamed, so a string that matched two rows would resolve to the
// upper one.
constexpr auto kCountries = std::to_array<CountryNames>({
    // Europe: the postcode before the city.
    {"AT", "AUT", kFirst, "AUSTRIA|OSTERREICH"},
    {"BE", "BEL", kFirst, "BELGIUM|BELGIQUE|BELGIE|BELGIEN"},
    {"BG", "BGR", kFirst, "BULGARIA"},
    {"BA", "BIH", kFirst, "BOSNIAANDHERZEGOVINA|BOSNAIHERCEGOVINA"},
    {"CH", "CHE", kFirst, "SWITZERLAND|SCHWEIZ|SUISSE|SVIZZERA"},
    {"CY", "CYP", kFirst, "CYPRUS"},
    {"CZ", "CZE", kFirst, "CZECHREPUBLIC|CZECHIA|CESKO|CESKAREPUBLIKA"},
    {"DE", "DEU", kFirst, "GERMANY|DEUTSCHLAND"},
    {"DK", "DNK", kFirst, "DENMARK|DANMARK"},
    {"EE", "EST", kFirst, "ESTONIA|EESTI"},
    {"ES", "ESP", kFirst, "SPAIN|ESPANA"},
    {"FI", "FIN", kFirst, "FINLAND|SUOMI"},
    {"FR", "FRA", kFirst, "FRANCE"},
    {"GR", "GRC", kFirst, "GREECE|HELLAS|ELLADA"},
    {"HR", "HRV", kFirst, "CROATIA|HRVATSKA"},
    {"HU", "HUN", kFirst, "HUNGARY|MAGYARORSZAG"},
    {"IS", "ISL", kFirst, "ICELAND|ISLAND"},
    {"IT", "ITA", kFirst, "ITALY|ITALIA"},
    {"LI", "LIE", kFirst, "LIECHTENSTEIN"},
    {"LT", "LTU", kFirst, "LITHUANIA|LIETUVA"},
    {"LU", "LUX", kFirst, "LUXEMBOURG|LUXEMBURG"},
    {"LV", "LVA", kFirst, "LATVIA|LATVIJA"},
    {"MC", "MCO", kFirst, "MONACO"},
    {"MK", "MKD", kFirst, "NORTHMACEDONIA|MACEDONIA"},
    {"MT", "MLT", kLast, "MALTA"},
    {"NL", "NLD", kFirst, "NETHERLANDS|THENETHERLANDS|NEDERLAND|HOLLAND"},
    {"NO", "NOR", kFirst, "NORWAY|NORGE"},
    {"PL", "POL", kFirst, "POLAND|POLSKA"},
    {"PT", "PRT", kFirst, "PORTUGAL"},
    {"RO", "ROU", kFirst, "ROMANIA"},
    {"RS", "SRB", kFirst, "SERBIA|SRBIJA"},
    {"SE", "SWE", kFirst, "SWEDEN|SVERIGE"},
    {"SI", "SVN", kFirst, "SLOVENIA|SLOVENIJA"},
    {"SK", "SVK", kFirst, "SLOVAKIA|SLOVENSKO"},
    {"TR", "TUR", kFirst, "TURKEY|TURKIYE"},
    // Latin America: the postcode before the city.
    {"AR", "ARG", kFirst, "ARGENTINA"},
    {"BO", "BOL", kFirst, "BOLIVIA"},
    {"BR", "BRA", kFirst, "BRAZIL|BRASIL"},
    {"CL", "CHL", kFirst, "CHILE"},
    {"CO", "COL", kFirst, "COLOMBIA"},
    {"CR", "CRI", kFirst, "COSTARICA"},
    {"CU", "CUB", kFirst, "CUBA"},
    {"DO", "DOM", kFirst, "DOMINICANREPUBLIC|REPUBLICADOMINICANA"},
    {"EC", "ECU", kFirst, "ECUADOR"},
    {"GT", "GTM", kFirst, "GUATEMALA"},
    {"MX", "MEX", kFirst, "MEXICO"},
    {"PE", "PER", kFirst, "PERU"},
    {"PY", "PRY", kFirst, "PARAGUAY"},
    {"UY", "URY", kFirst, "URUGUAY"},
    {"VE", "VEN", kFirst, "VENEZUELA"},
    // North Africa writes its addresses the French way.
    {"DZ", "DZA", kFirst, "ALGERIA|ALGERIE"},
    {"MA", "MAR", kFirst, "MOROCCO|MAROC"},
    {"TN", "TUN", kFirst, "TUNISIA|TUNISIE"},
    // The postcode after the city.
    {"US", "USA", kLast, "UNITEDSTATES|UNITEDSTATESOFAMERICA|AMERICA"},
    {"CA", "CAN", kLast, "CANADA"},
    {"GB", "GBR", kLast, "UNITEDKINGDOM|UK|GREATBRITAIN|BRITAIN|ENGLAND|SCOTLAND|WALES|NORTHERNIRELAND"},
    {"IE", "IRL", kLast, "IRELAND|EIRE"},
    {"AU", "AUS", kLast, "AUSTRALIA"},
    {"NZ", "NZL", kLast, "NEWZEALAND"},
    {"ZA", "ZAF", kLast, "SOUTHAFRICA"},
    {"IN", "IND", kLast, "INDIA"},
    {"CN", "CHN", kLast, "CHINA|PRC|PEOPLESREPUBLICOFCHINA"},
    {"HK", "HKG", kLast, "HONGKONG"},
    {"TW", "TWN", kLast, "TAIWAN"},
    {"JP", "JPN", kLast, "JAPAN|NIPPON|NIHON"},
    {"KR", "KOR", kLast, "SOUTHKOREA|KOREA|REPUBLICOFKOREA"},
    {"SG", "SGP", kLast, "SINGAPORE"},
    {"MY", "MYS", kLast, "MALAYSIA"},
    {"TH", "THA", kLast, "THAILAND"},
    {"PH", "PHL", kLast, "PHILIPPINES"},
    {"ID", "IDN", kLast, "INDONESIA"},
    {"VN", "VNM", kLast, "VIETNAM"},
    {"IL", "ISR", kLast, "ISRAEL"},
    {"AE", "ARE", kLast, "UNITEDARABEMIRATES|UAE"},
    {"SA", "SAU", kLast, "SAUDIARABIA"},
    {"EG", "EGY", kLast, "EGYPT"},
    {"RU", "RUS", kLast, "RUSSIA|RUSSIANFEDERATION|ROSSIA|ROSSIYA|ROSSIIA"},
    {"UA", "UKR", kLast, "UKRAINE|UKRAINA"},
    {"BY", "BLR", kLast, "BELARUS"},
});

// Upper-case letters alone: "U.S.A." and "United States" compare as USA and UNITEDSTATES.
std::string comparable(std::string_view name) {
    // Anything left after folding that is not A–Z (spaces, dots, hyphens, digits) is dropped, so
    // "Costa Rica" compares as COSTARICA.
    std::string out;
    for (char ch : foldedForSearch(name))
        if (ch >= 'A' && ch <= 'Z') out.push_back(ch);
    return out;
}

}  // namespace

std::optional<Country> countryNamed(std::string_view name) {
    const std::string wanted = comparable(name);
    // Every code and name in the table has at least two letters, so a shorter string can match
    // none.
    if (wanted.size() < 2) return std::nullopt;
    for (const CountryNames& country : kCountries) {
        // Within a row the codes are checked before the names.
        bool found = wanted == country.code || wanted == country.code3;
        // Walks the names one "|" at a time. For "SPAIN|ESPANA" and ESPANA, SPAIN fails and the
        // rest becomes "ESPANA"; the next search finds no bar and compares the whole rest.
        for (std::string_view names = country.names; !found && !names.empty();) {
            const std::size_t bar = names.find('|');
            found = wanted == names.substr(0, bar);
            // After the last name the view is emptied, which ends the loop.
            names = bar == std::string_view::npos ? std::string_view{} : names.substr(bar + 1);
        }
        // The code views the table's string literal, which lives for the whole program.
        if (found) return Country{country.code, country.order};
    }
    return std::nullopt;
}

CityOrder cityOrderOf(std::string_view countryName) {
    const std::optional<Country> country = countryNamed(countryName);
    // A name not in the table, or an empty one, gets PostcodeLast.
    return country ? country->order : CityOrder::PostcodeLast;
}

std::string countryOfLocale(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    const std::size_t underscore = locale.find('_');
    // No underscore means no territory: "C", "POSIX" and "en" give "".
    if (underscore == std::string_view::npos) return {};
    std::string_view territory = locale.substr(underscore + 1);
    // The territory ends at the first "." or "@".
    territory = territory.substr(0, territory.find_first_of(".@"));
    // Exactly two characters are required, so a three-digit region such as "es_419" gives "".
    if (territory.size() != 2) return {};
    std::string code;
    for (char ch : territory) {
        // Lower-case letters are raised: "de_de" gives "DE".
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        // Any other character, a digit say, gives "".
        if (ch < 'A' || ch > 'Z') return {};
        code.push_back(ch);
    }
    // The code is not checked against the country table.
    return code;
}

}  // namespace quorva::exchange
