#pragma once
// A postal address as card lines: street lines, "City, Region Code", country.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/countries.h"

namespace quorva::exchange {

struct CityLine {
    std::string locality;
    std::string region;
    std::string code;
};

// "Springfield, IL 62704", "Toronto, ON M5V 2T6" and "75001 Paris" read as a
// city line; "Acme, Inc." does not (after the comma it needs a postal code
// or a two-letter region).
std::optional<CityLine> readCityLine(std::string_view line);
// The city line written back: "City, Region Code", without the parts that are empty.
std::string formatCityLine(const CityLine& city);
// The city line in a country's order: "City, Region Code" with the postcode
// last, "Code City, Region" with it first; the region is left out where it
// only repeats the city ("28014 Madrid").
std::string formatCityLine(const CityLine& city, CityOrder order);

// The address of a card as the components of a vCard ADR.
struct PostalAddress {
    std::vector<std::string> street;
    CityLine city;
    std::string country;
    bool hasCity = false;
};
// The address lines of a card (name and contact lines already taken out):
// the last city line splits them into street and country.
PostalAddress readAddressLines(const std::vector<std::string>& lines);

}  // namespace quorva::exchange
