#pragma once
// The parts of a person's name, read from the way it is written on a card.

#include <string>
#include <string_view>

namespace quorva::exchange {

struct NameParts {
    std::string family;
    std::string given;
    std::string additional;
    std::string prefix;  // Dr., Mrs. ...
    std::string suffix;  // Jr., PhD ...
    bool operator==(const NameParts&) const = default;
};

// "Smith, Dr. John Q." and "Dr. John Q. Smith Jr." alike: a comma puts the
// family name first; otherwise the last word is the family name. A single
// word is taken as the family name.
NameParts splitName(std::string_view name);

// The name as it is read aloud: prefix, given, additional, family, suffix.
std::string joinName(const NameParts& parts);

}  // namespace quorva::exchange
