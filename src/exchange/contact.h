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

// Which address it is, as far as its source says: a card keeps home and
// work apart.
enum class AddressKind { Unknown, Home, Work, Other };

struct ContactAddress {
    std::string label;  // as the source names it ("Home", "Work", "Vacation"); may be empty
    AddressKind kind = AddressKind::Unknown;
    std::vector<std::string> street;  // PO box, extended address and street lines
    std::string locality;
    std::string region;
    std::string postcode;
    std::string country;
    // An address given only as text (a vCard LABEL, a formatted address),
    // line by line; used when it has no parts.
    std::vector<std::string> lines;
    bool empty() const {
        return street.empty() && locality.empty() && region.empty() && postcode.empty() && country.empty() &&
               lines.empty();
    }
};

// The kind a label names: "Home", "Work", "Business", "Office" ...
AddressKind addressKindOf(std::string_view label);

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
