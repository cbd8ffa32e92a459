#pragma once
// A contact as other address books describe it (UTF-8 text), before it is
// laid out on a card.

#include <string>
#include <vector>

namespace quorva::exchange {

struct ContactItem {
    std::string label;  // "Cell", "Home", "Title" ...; may be empty
    std::string value;
};

struct ContactAddress {
    std::string label;
    std::vector<std::string> lines;  // street lines, "City, Region Code", country
};

struct Contact {
    std::string name;
    std::string organisation;
    std::vector<ContactAddress> addresses;
    std::vector<ContactItem> phones;
    std::vector<ContactItem> emails;
    std::vector<ContactItem> urls;
    std::vector<ContactItem> extras;  // further text worth keeping (title, birthday ...)
    std::string note;
    std::vector<std::string> skipped;  // properties left out, by name
};

}  // namespace quorva::exchange
