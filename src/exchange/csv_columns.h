#pragma once
// The header rows of the contacts tables that other programs export, read
// by the names of their columns: a table of the names each program writes
// (Google Contacts old and current, Outlook desktop and web, Thunderbird,
// LinkedIn) and of the names people give columns themselves; Apple's
// Contacts exports vCard alone (vcard_reader.h). Names are
// matched without regard to case, spacing, punctuation or numbering:
// "E-mail 2 - Value" is the second e-mail address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::exchange {

// What a column holds.
enum class Field {
    Ignored,  // known and not card text: photos, groups, phonetic names ...
    FullName, GivenName, MiddleName, FamilyName, NamePrefix, NameSuffix,
    Organisation, Department, JobTitle,
    Street, PoBox, ExtendedAddress, Locality, Region, Postcode, Country, FormattedAddress, AddressLabel,
    Phone, PhoneLabel, Email, EmailLabel, Url, UrlLabel,
    Birthday, BirthYear, BirthMonth, BirthDay,
    Date,  // another date for the note, labelled ("Anniversary")
    Notes,
    Extra, ExtraLabel,  // further text for the note, labelled
};

struct ColumnMeaning {
    Field field = Field::Extra;
    // The label its item carries (a phone's "Mobile", an address's "Work",
    // an extra's "Nickname"); for a column of no known name, the column's own name.
    std::string label;
    int item = 1;  // which phone, e-mail, address ... of its label: "Phone 2 - Value" is item 2
    int line = 1;  // which street line: "Business Street 2" is line 2
    int rank = 0;  // phones, e-mail and addresses go on the card in this order
};

// A header row read: the program that writes it ("" for none known), and
// each column's meaning.
struct CsvHeader {
    std::string program;
    std::vector<ColumnMeaning> columns;
    // Whether the columns say what a card needs (a name, an organisation):
    // otherwise the table is read by column order, the names as labels.
    bool byMeaning = false;
};

// The header that `fields` are, if they are one. A row is a header when a
// column has a name of the tables, or when all of its fields are labels
// (words, perhaps numbered) over columns whose rows below hold data a label
// never does (digits, an "@"). `below` are the rows that follow it.
std::optional<CsvHeader> readCsvHeader(const std::vector<std::string>& fields,
                                       const std::vector<std::vector<std::string>>& below);

// The header of a known program alone (at least a few of its names): what a
// table that starts with lines of its own shows after them.
std::optional<CsvHeader> readProgramHeader(const std::vector<std::string>& fields);

}  // namespace quorva::exchange
