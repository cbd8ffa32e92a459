/*
 * Turns one row of a contacts table into a Contact, reading each field by its column's meaning
 * from the header: field, label, item number, street line and rank. contactOfRow walks the fields
 * once. It fills the name parts and gathers phones, e-mails, web addresses, extras and addresses
 * into maps keyed by the column's label and item number. Label columns go into maps of their own
 * and are applied only after the walk, so they may come before or after their values. Items are
 * then put in order by the lowest rank among their columns, and details such as title and birthday
 * go ahead of the extras.
 */
#include "exchange/csv_contact.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "exchange/card.h"
#include "exchange/name_parts.h"
#include "exchange/text_codec.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

// What Google writes between several values of one field.
constexpr std::string_view kValueSeparator = " ::: ";

// Splits a field at each " ::: " into trimmed values and drops empty ones. For example, "a ::: :::
// b" gives {"a", "b"}, and a field with no separator gives one value.
std::vector<std::string> valuesOf(std::string_view field) {
    std::vector<std::string> values;
    while (true) {
        const std::size_t at = field.find(kValueSeparator);
        if (std::string_view value = trim(field.substr(0, at)); !value.empty()) values.emplace_back(value);
        if (at == std::string_view::npos) break;
        field.remove_prefix(at + kValueSeparator.size());
    }
    return values;
}

// "* Mobile" is Google's primary mobile: the star only marks it.
std::string plainLabel(std::string_view label) {
    // Trims both before and after taking off the star, so "  * Mobile" becomes "Mobile". The star
    // is taken off only when a space follows it.
    label = trim(label);
    if (label.starts_with("* ")) label.remove_prefix(2);
    return std::string(trim(label));
}

// A phone's label as a card writes it: Google's "Home Fax" is a fax, its
// "Main" and "Other" say nothing a number does not.
std::string phoneLabelOf(std::string_view label) {
    // The tests run in this order, so "Mobile Fax" becomes "Fax". The empty result for "Main" and
    // the like makes relabel keep the column's own label. Any other label is returned in its
    // original case.
    const std::string upper = upperAscii(label);
    if (upper.find("FAX") != std::string::npos) return "Fax";
    if (upper.find("PAGER") != std::string::npos) return "Pager";
    if (upper.find("MOBILE") != std::string::npos || upper.find("CELL") != std::string::npos) return "Mobile";
    if (upper == "MAIN" || upper == "OTHER" || upper == "PRIMARY" || upper == "VOICE") return "";
    return std::string(label);
}

// Outlook's "0/0/00" is a date never entered.
bool isNoDate(std::string_view date) {
    // True for text made only of zeros, slashes, dots, dashes and spaces, such as "0/0/00" or
    // "00.00.0000". Callers never pass empty text, since blank fields are skipped.
    return date.find_first_not_of("0/.- ") == std::string_view::npos;
}

// The items of one kind (phones, e-mails, web addresses, extras) in a row,
// kept apart by their column's label and number, put in the columns' order.
struct Item {
    // Starts at the largest int so that the first column's rank always wins the std::min in
    // contactOfRow.
    int rank = std::numeric_limits<int>::max();
    std::string label;
    std::vector<std::string> values;
};
using ItemKey = std::pair<std::string, int>;

// One address gathered across its columns. Street lines are keyed by line number, so "Street 2"
// follows "Street" whatever order the columns come in.
struct AddressParts {
    int rank = std::numeric_limits<int>::max();
    ContactAddress address;
    std::map<int, std::vector<std::string>> streetLines;  // by line number
    std::vector<std::string> poBox, extended;
};

// Map order (label, then number) settles ties, because the sort is stable. Each value of an item
// becomes a ContactItem of its own, carrying the item's label.
std::vector<ContactItem> itemsInOrder(const std::map<ItemKey, Item>& items) {
    std::vector<const Item*> ordered;
    for (const auto& [key, item] : items) ordered.push_back(&item);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Item* a, const Item* b) { return a->rank < b->rank; });
    std::vector<ContactItem> out;
    for (const Item* item : ordered)
        for (const std::string& value : item->values) out.push_back({item->label, value});
    return out;
}

}  // namespace

// Only as many fields as there are columns are read: extra fields, or extra columns, are ignored.
Contact contactOfRow(const std::vector<std::string>& fields, const std::vector<ColumnMeaning>& columns) {
    Contact contact;
    NameParts parts;
    std::string fullName;
    std::map<ItemKey, Item> phones, emails, urls, extras;
    std::map<ItemKey, AddressParts> addresses;
    std::map<ItemKey, std::string> phoneLabels, emailLabels, urlLabels, extraLabels, addressLabels;
    std::vector<ContactItem> details;  // title, department, birthday
    std::string birthYear, birthMonth, birthDay;

    for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
        const ColumnMeaning& column = columns[i];
        const std::string value(trim(fields[i]));
        // A blank field adds nothing, not even an empty item or label.
        if (value.empty()) continue;
        // A label column reaches only the item with the same label and number, because both go
        // under this key.
        const ItemKey key{column.label, column.item};
        // The item takes the lowest rank among its columns, so it is placed by its earliest-ranked
        // column. A field holding "a ::: b" adds two values under one label.
        auto item = [&](std::map<ItemKey, Item>& items) {
            Item& it = items[key];
            it.rank = std::min(it.rank, column.rank);
            it.label = column.label;
            for (std::string& one : valuesOf(value)) it.values.push_back(std::move(one));
        };
        // Creates the address on its first part and lowers its rank the same way items do.
        auto address = [&]() -> AddressParts& {
            AddressParts& parts = addresses[key];
            parts.rank = std::min(parts.rank, column.rank);
            return parts;
        };
        switch (column.field) {
            case Field::Ignored: break;
            // When several full-name columns have text, the last one wins.
            case Field::FullName: fullName = value; break;
            case Field::GivenName: parts.given = value; break;
            case Field::MiddleName: parts.additional = value; break;
            case Field::FamilyName: parts.family = value; break;
            case Field::NamePrefix: parts.prefix = value; break;
            case Field::NameSuffix: parts.suffix = value; break;
            // The first organisation becomes the card's own. Later ones are kept as "Organisation"
            // details, not lost.
            case Field::Organisation:
                if (contact.organisation.empty()) contact.organisation = value;
                else details.push_back({"Organisation", value});
                break;
            case Field::Department: details.push_back({"Department", value}); break;
            case Field::JobTitle: details.push_back({"Title", value}); break;
            case Field::Street:
                // A street cell with line breaks adds several lines, all under this column's line
                // number, in the order they appear.
                for (const std::string& line : splitLines(value)) address().streetLines[column.line].push_back(line);
                break;
            case Field::PoBox: address().poBox.push_back(value); break;
            case Field::ExtendedAddress: address().extended.push_back(value); break;
            case Field::Locality: address().address.locality = value; break;
            case Field::Region: address().address.region = value; break;
            case Field::Postcode: address().address.postcode = value; break;
            case Field::Country: address().address.country = value; break;
            // Kept for now, and cleared further down when the address has parts of its own.
            case Field::FormattedAddress: address().address.lines = splitLines(value); break;
            case Field::AddressLabel: addressLabels[key] = plainLabel(value); break;
            case Field::Phone: item(phones); break;
            // The star is taken off first, then the label is mapped: "* Mobile" becomes "Mobile"
            // and "Home Fax" becomes "Fax".
            case Field::PhoneLabel: phoneLabels[key] = phoneLabelOf(plainLabel(value)); break;
            case Field::Email: item(emails); break;
            case Field::EmailLabel: emailLabels[key] = plainLabel(value); break;
            case Field::Url: item(urls); break;
            case Field::UrlLabel: urlLabels[key] = plainLabel(value); break;
            case Field::Birthday:
                if (!isNoDate(value)) details.push_back({"Birthday", value});
                break;
            case Field::Date:
                if (!isNoDate(value)) details.push_back({column.label, value});
                break;
            case Field::BirthYear: birthYear = value; break;
            case Field::BirthMonth: birthMonth = value; break;
            case Field::BirthDay: birthDay = value; break;
            // When several notes columns have text, the last one wins.
            case Field::Notes: contact.note = value; break;
            case Field::Extra: item(extras); break;
            case Field::ExtraLabel: extraLabels[key] = plainLabel(value); break;
        }
    }

    // A full name is preferred; the separate parts are joined only when there is none.
    contact.name = fullName.empty() ? joinName(parts) : fullName;
    // Month and day must both be present. For year "1980", month "3" and day "7" this gives
    // "1980-03-07"; with no year it gives "--03-07".
    if (!birthMonth.empty() && !birthDay.empty()) {
        auto twoDigits = [](const std::string& n) { return n.size() == 1 ? "0" + n : n; };
        details.push_back({"Birthday", (birthYear.empty() ? "-" : birthYear) + "-" + twoDigits(birthMonth) + "-" +
                                           twoDigits(birthDay)});
    } else if (!birthYear.empty()) {
        details.push_back({"Birthday", birthYear});
    }

    // Labels given in a column of their own name their item.
    auto relabel = [](std::map<ItemKey, Item>& items, const std::map<ItemKey, std::string>& labels) {
        // An empty label leaves the item with its column's own label.
        for (auto& [key, item] : items)
            if (const auto found = labels.find(key); found != labels.end() && !found->second.empty())
                item.label = found->second;
    };
    relabel(phones, phoneLabels);
    relabel(emails, emailLabels);
    relabel(urls, urlLabels);
    relabel(extras, extraLabels);
    contact.phones = itemsInOrder(phones);
    contact.emails = itemsInOrder(emails);
    contact.urls = itemsInOrder(urls);

    // Addresses take their label from a non-empty label column, or else from the column label in
    // their key. Their kind is derived from that label.
    std::vector<AddressParts*> ordered;
    for (auto& [key, parts] : addresses) {
        ContactAddress& address = parts.address;
        const auto label = addressLabels.find(key);
        address.label = label != addressLabels.end() && !label->second.empty() ? label->second : key.first;
        address.kind = addressKindOf(address.label);
        // The street, then the flat or suite, then a post office box, as an envelope has them.
        for (const auto& [line, texts] : parts.streetLines)
            for (const std::string& text : texts)
                if (!trim(text).empty()) address.street.emplace_back(trim(text));
        address.street.insert(address.street.end(), parts.extended.begin(), parts.extended.end());
        address.street.insert(address.street.end(), parts.poBox.begin(), parts.poBox.end());
        // A formatted address stands in only for parts that are missing.
        if (!address.street.empty() || !address.locality.empty() || !address.postcode.empty()) address.lines.clear();
        // An address that comes out empty is left off the card.
        if (!address.empty()) ordered.push_back(&parts);
    }
    // Sorted by rank; the stable sort keeps map key order for equal ranks.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const AddressParts* a, const AddressParts* b) { return a->rank < b->rank; });
    // Moving out is fine: the parts are not used again.
    for (AddressParts* parts : ordered) contact.addresses.push_back(std::move(parts->address));

    // Details come first, then the extras in rank order.
    contact.extras = details;
    for (const ContactItem& extra : itemsInOrder(extras)) contact.extras.push_back(extra);
    return contact;
}

}  // namespace quorva::exchange
