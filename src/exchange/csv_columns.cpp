/*
 * Works out what the columns of a CSV header mean. Each name is reduced to lower-case ASCII
 * letters and digits and matched in order against pattern tables: first the table of the known
 * program that matches most names, then the names people commonly use. A name found in neither is
 * kept as an extra labelled with itself. readCsvHeader tries a program's header first, then a
 * header with a common name, then a row of plain words standing over data-shaped values, and
 * otherwise finds no header. Rows are read by meaning only if some column names a person or an
 * organisation.
 */
#include "exchange/csv_columns.h"

#include <array>
#include <span>

#include "exchange/card.h"
#include "exchange/line_meaning.h"

namespace quorva::exchange {

namespace {

// A column name as the tables hold it: lower-case letters and digits alone,
// "#" for the number of an item and "~" for the number of a street line.
struct KnownColumn {
    // The normalised name to match. "#" takes an item number and "~" a street-line number, each of
    // one to three digits: "phone#value" matches "phone2value" with item 2.
    std::string_view pattern;
    Field field;
    // The label given to the value ("Work", "Mobile"); when it is empty, an Extra column takes its
    // own header name in meaningIn.
    std::string_view label = {};
};

using F = Field;

// Google Contacts, "Google CSV" as exported since 2023.
constexpr auto kGoogle = std::to_array<KnownColumn>({
    {"firstname", F::GivenName}, {"middlename", F::MiddleName}, {"lastname", F::FamilyName},
    {"phoneticfirstname", F::Ignored}, {"phoneticmiddlename", F::Ignored}, {"phoneticlastname", F::Ignored},
    {"nameprefix", F::NamePrefix}, {"namesuffix", F::NameSuffix}, {"nickname", F::Extra, "Nickname"},
    {"fileas", F::Ignored}, {"organizationname", F::Organisation}, {"organizationtitle", F::JobTitle},
    {"organizationdepartment", F::Department}, {"birthday", F::Birthday}, {"notes", F::Notes},
    {"photo", F::Ignored}, {"labels", F::Ignored},
    {"phone#label", F::PhoneLabel}, {"phone#value", F::Phone},
    {"email#label", F::EmailLabel}, {"email#value", F::Email},
    {"address#label", F::AddressLabel}, {"address#formatted", F::FormattedAddress}, {"address#street", F::Street},
    {"address#city", F::Locality}, {"address#pobox", F::PoBox}, {"address#region", F::Region},
    {"address#postalcode", F::Postcode}, {"address#country", F::Country},
    {"address#extendedaddress", F::ExtendedAddress},
    {"website#label", F::UrlLabel}, {"website#value", F::Url},
    {"relation#label", F::ExtraLabel, "Relation"}, {"relation#value", F::Extra, "Relation"},
    {"event#label", F::ExtraLabel, "Event"}, {"event#value", F::Extra, "Event"},
    {"customfield#label", F::ExtraLabel, "Custom"}, {"customfield#value", F::Extra, "Custom"},
    {"im#label", F::ExtraLabel, "Chat"}, {"im#service", F::Ignored}, {"im#value", F::Extra, "Chat"},
});

// Google Contacts as it exported before 2023: "Name", "Given Name" and
// numbered organisations; labels are "Type" columns.
constexpr auto kGoogleOld = std::to_array<KnownColumn>({
    {"name", F::FullName}, {"givenname", F::GivenName}, {"additionalname", F::MiddleName},
    {"familyname", F::FamilyName}, {"yominame", F::Ignored}, {"givennameyomi", F::Ignored},
    {"additionalnameyomi", F::Ignored}, {"familynameyomi", F::Ignored}, {"nameprefix", F::NamePrefix},
    {"namesuffix", F::NameSuffix}, {"initials", F::Ignored}, {"nickname", F::Extra, "Nickname"},
    {"shortname", F::Extra, "Short name"}, {"maidenname", F::Extra, "Maiden name"}, {"birthday", F::Birthday},
    {"gender", F::Ignored}, {"location", F::Extra, "Location"}, {"billinginformation", F::Ignored},
    {"directoryserver", F::Ignored}, {"mileage", F::Ignored}, {"occupation", F::Extra, "Occupation"},
    {"hobby", F::Extra, "Hobby"}, {"sensitivity", F::Ignored}, {"priority", F::Ignored}, {"subject", F::Ignored},
    {"notes", F::Notes}, {"language", F::Ignored}, {"photo", F::Ignored}, {"groupmembership", F::Ignored},
    {"phone#type", F::PhoneLabel}, {"phone#value", F::Phone},
    {"email#type", F::EmailLabel}, {"email#value", F::Email},
    {"address#type", F::AddressLabel}, {"address#formatted", F::FormattedAddress}, {"address#street", F::Street},
    {"address#city", F::Locality}, {"address#pobox", F::PoBox}, {"address#region", F::Region},
    {"address#postalcode", F::Postcode}, {"address#country", F::Country},
    {"address#extendedaddress", F::ExtendedAddress},
    {"organization#type", F::Ignored}, {"organization#name", F::Organisation}, {"organization#yominame", F::Ignored},
    {"organization#title", F::JobTitle}, {"organization#department", F::Department},
    {"organization#symbol", F::Ignored}, {"organization#location", F::Extra, "Office"},
    {"organization#jobdescription", F::Extra, "Job description"},
    {"website#type", F::UrlLabel}, {"website#value", F::Url},
    {"relation#type", F::ExtraLabel, "Relation"}, {"relation#value", F::Extra, "Relation"},
    {"event#type", F::ExtraLabel, "Event"}, {"event#value", F::Extra, "Event"},
    {"customfield#type", F::ExtraLabel, "Custom"}, {"customfield#value", F::Extra, "Custom"},
    {"im#type", F::ExtraLabel, "Chat"}, {"im#service", F::Ignored}, {"im#value", F::Extra, "Chat"},
});

// Outlook on the desktop, and Outlook on the web (which adds Nickname,
// Personal Web Page, IMAddress and the Yomi names). "Title" is the title
// before the name; phones are ranked here by how a card wants them.
constexpr auto kOutlook = std::to_array<KnownColumn>({
    {"title", F::NamePrefix}, {"firstname", F::GivenName}, {"middlename", F::MiddleName},
    {"lastname", F::FamilyName}, {"suffix", F::NameSuffix}, {"nickname", F::Extra, "Nickname"},
    {"givenyomi", F::Ignored}, {"surnameyomi", F::Ignored}, {"companyyomi", F::Ignored},
    {"company", F::Organisation}, {"department", F::Department}, {"jobtitle", F::JobTitle},
    {"businessstreet", F::Street, "Work"}, {"businessstreet~", F::Street, "Work"},
    {"businessaddresspobox", F::PoBox, "Work"}, {"businesscity", F::Locality, "Work"},
    {"businessstate", F::Region, "Work"}, {"businesspostalcode", F::Postcode, "Work"},
    {"businesscountryregion", F::Country, "Work"}, {"businesscountry", F::Country, "Work"},
    {"homestreet", F::Street, "Home"}, {"homestreet~", F::Street, "Home"},
    {"homeaddresspobox", F::PoBox, "Home"}, {"homecity", F::Locality, "Home"}, {"homestate", F::Region, "Home"},
    {"homepostalcode", F::Postcode, "Home"}, {"homecountryregion", F::Country, "Home"},
    {"homecountry", F::Country, "Home"},
    {"otherstreet", F::Street, "Other"}, {"otherstreet~", F::Street, "Other"},
    {"otheraddresspobox", F::PoBox, "Other"}, {"othercity", F::Locality, "Other"},
    {"otherstate", F::Region, "Other"}, {"otherpostalcode", F::Postcode, "Other"},
    {"othercountryregion", F::Country, "Other"}, {"othercountry", F::Country, "Other"},
    {"mobilephone", F::Phone, "Mobile"}, {"businessphone", F::Phone, "Work"}, {"businessphone#", F::Phone, "Work"},
    {"homephone", F::Phone, "Home"}, {"homephone#", F::Phone, "Home"}, {"primaryphone", F::Phone},
    {"companymainphone", F::Phone, "Work"}, {"otherphone", F::Phone}, {"carphone", F::Phone, "Car"},
    {"assistantsphone", F::Phone, "Assistant"}, {"callback", F::Phone, "Callback"},
    {"radiophone", F::Phone, "Radio"}, {"isdn", F::Phone, "ISDN"}, {"ttytddphone", F::Phone, "TTY"},
    {"telex", F::Phone, "Telex"}, {"businessfax", F::Phone, "Fax"}, {"homefax", F::Phone, "Fax"},
    {"otherfax", F::Phone, "Fax"}, {"pager", F::Phone, "Pager"},
    {"emailaddress", F::Email}, {"email#address", F::Email}, {"emailtype", F::Ignored}, {"email#type", F::Ignored},
    {"emaildisplayname", F::Ignored}, {"email#displayname", F::Ignored},
    {"webpage", F::Url}, {"personalwebpage", F::Url, "Personal"}, {"imaddress", F::Extra, "Chat"},
    {"birthday", F::Birthday}, {"anniversary", F::Date, "Anniversary"}, {"notes", F::Notes},
    {"spouse", F::Extra, "Spouse"}, {"children", F::Extra, "Children"}, {"assistantsname", F::Extra, "Assistant"},
    {"managersname", F::Extra, "Manager"}, {"officelocation", F::Extra, "Office"},
    {"profession", F::Extra, "Profession"}, {"categories", F::Extra, "Categories"}, {"hobby", F::Extra, "Hobby"},
    {"location", F::Extra, "Location"}, {"referredby", F::Extra, "Referred by"}, {"schools", F::Extra, "Schools"},
    {"keywords", F::Extra, "Keywords"}, {"user#", F::Extra},
    {"account", F::Ignored}, {"billinginformation", F::Ignored}, {"directoryserver", F::Ignored},
    {"gender", F::Ignored}, {"governmentidnumber", F::Ignored}, {"initials", F::Ignored},
    {"internetfreebusy", F::Ignored}, {"language", F::Ignored}, {"mileage", F::Ignored},
    {"organizationalidnumber", F::Ignored}, {"priority", F::Ignored}, {"private", F::Ignored},
    {"sensitivity", F::Ignored},
});

// Thunderbird's address book; a British build writes County, Post Code and Organisation.
constexpr auto kThunderbird = std::to_array<KnownColumn>({
    {"firstname", F::GivenName}, {"lastname", F::FamilyName}, {"displayname", F::FullName},
    {"nickname", F::Extra, "Nickname"}, {"primaryemail", F::Email}, {"secondaryemail", F::Email},
    {"screenname", F::Extra, "Chat"}, {"chatname", F::Extra, "Chat"},
    {"mobilenumber", F::Phone, "Mobile"}, {"workphone", F::Phone, "Work"}, {"homephone", F::Phone, "Home"},
    {"faxnumber", F::Phone, "Fax"}, {"pagernumber", F::Phone, "Pager"},
    {"workaddress", F::Street, "Work"}, {"workaddress~", F::Street, "Work"}, {"workcity", F::Locality, "Work"},
    {"workstate", F::Region, "Work"}, {"workcounty", F::Region, "Work"}, {"workzipcode", F::Postcode, "Work"},
    {"workpostcode", F::Postcode, "Work"}, {"workcountry", F::Country, "Work"},
    {"homeaddress", F::Street, "Home"}, {"homeaddress~", F::Street, "Home"}, {"homecity", F::Locality, "Home"},
    {"homestate", F::Region, "Home"}, {"homecounty", F::Region, "Home"}, {"homezipcode", F::Postcode, "Home"},
    {"homepostcode", F::Postcode, "Home"}, {"homecountry", F::Country, "Home"},
    {"jobtitle", F::JobTitle}, {"department", F::Department}, {"organization", F::Organisation},
    {"organisation", F::Organisation}, {"webpage#", F::Url},
    {"birthyear", F::BirthYear}, {"birthmonth", F::BirthMonth}, {"birthday", F::BirthDay},
    {"custom#", F::Extra}, {"notes", F::Notes},
});

// LinkedIn's Connections.csv (after its lines of notes).
constexpr auto kLinkedIn = std::to_array<KnownColumn>({
    {"firstname", F::GivenName}, {"lastname", F::FamilyName}, {"url", F::Url, "LinkedIn"},
    {"emailaddress", F::Email}, {"company", F::Organisation}, {"position", F::JobTitle},
    {"connectedon", F::Extra, "Connected on"},
});

// Names people give the columns of tables they make themselves.
constexpr auto kCommon = std::to_array<KnownColumn>({
    {"name", F::FullName}, {"fullname", F::FullName}, {"displayname", F::FullName}, {"contact", F::FullName},
    {"firstname", F::GivenName}, {"givenname", F::GivenName}, {"forename", F::GivenName},
    {"middlename", F::MiddleName}, {"lastname", F::FamilyName}, {"familyname", F::FamilyName},
    {"surname", F::FamilyName}, {"prefix", F::NamePrefix}, {"suffix", F::NameSuffix},
    {"company", F::Organisation}, {"organization", F::Organisation}, {"organisation", F::Organisation},
    {"department", F::Department}, {"title", F::JobTitle}, {"jobtitle", F::JobTitle}, {"position", F::JobTitle},
    {"address", F::Street}, {"address~", F::Street}, {"street", F::Street}, {"street~", F::Street},
    {"streetaddress", F::Street}, {"city", F::Locality}, {"town", F::Locality}, {"locality", F::Locality},
    {"state", F::Region}, {"region", F::Region}, {"county", F::Region}, {"province", F::Region},
    {"zip", F::Postcode}, {"zipcode", F::Postcode}, {"postcode", F::Postcode}, {"postalcode", F::Postcode},
    {"country", F::Country},
    {"mobile", F::Phone, "Mobile"}, {"mobilephone", F::Phone, "Mobile"}, {"cell", F::Phone, "Cell"},
    {"cellphone", F::Phone, "Cell"}, {"workphone", F::Phone, "Work"}, {"businessphone", F::Phone, "Work"},
    {"officephone", F::Phone, "Work"}, {"homephone", F::Phone, "Home"}, {"phone", F::Phone},
    {"phone#", F::Phone}, {"telephone", F::Phone}, {"tel", F::Phone}, {"phonenumber", F::Phone},
    {"fax", F::Phone, "Fax"},
    {"email", F::Email}, {"email#", F::Email}, {"emailaddress", F::Email}, {"mail", F::Email},
    {"website", F::Url}, {"web", F::Url}, {"url", F::Url}, {"homepage", F::Url}, {"webpage", F::Url},
    {"birthday", F::Birthday}, {"dateofbirth", F::Birthday}, {"notes", F::Notes}, {"note", F::Notes},
    {"comments", F::Notes}, {"comment", F::Notes},
});

struct KnownProgram {
    // Becomes the header's program when this table wins in readProgramHeader.
    std::string_view name;
    std::span<const KnownColumn> columns;
};

// The order settles ties: readProgramHeader keeps the first program with the highest count, so
// when two tables match equally many names the one listed earlier wins.
constexpr auto kPrograms = std::to_array<KnownProgram>({
    {"Google Contacts", kGoogle},
    {"Google Contacts before 2023", kGoogleOld},
    {"Outlook", kOutlook},
    {"Thunderbird", kThunderbird},
    {"LinkedIn", kLinkedIn},
});

// A header of a program shows at least this many of its names, and no
// fewer than half of its columns are its names.
constexpr int kProgramNamesShown = 5;

// The name as the tables hold it: lower-case letters and digits alone.
std::string normalised(std::string_view name) {
    // Keeps ASCII letters (lowered) and digits and drops everything else, including spaces,
    // punctuation and every byte of a non-ASCII character: "E-mail 1 - Value" becomes
    // "email1value" and "Straße" becomes "strae".
    std::string out;
    for (char ch : name) {
        if (ch >= 'A' && ch <= 'Z') out.push_back(static_cast<char>(ch - 'A' + 'a'));
        else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) out.push_back(ch);
    }
    return out;
}

// Whether `name` (normalised) is `pattern`, with the numbers its "#" and "~" stand for.
bool matches(std::string_view pattern, std::string_view name, int& item, int& line) {
    std::size_t p = 0, n = 0;
    while (p < pattern.size()) {
        const char want = pattern[p];
        if (want == '#' || want == '~') {
            // The run of digits is greedy: every consecutive digit goes to the number, and at most
            // three are taken, so stoi cannot overflow.
            const std::size_t start = n;
            while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
            // A number of a column is small; a long one is no numbering.
            if (n == start || n - start > 3) return false;
            (want == '#' ? item : line) = std::stoi(std::string(name.substr(start, n - start)));
            ++p;
            continue;
        }
        // A literal pattern character must equal the next name character; a name that runs out
        // first fails.
        if (n >= name.size() || name[n] != want) return false;
        ++p, ++n;
    }
    // Name characters left over after the pattern mean no match: "phone1x" does not match
    // "phone#".
    return n == name.size();
}

// Returns the first matching entry, so earlier entries shadow later ones. The rank orders columns
// by table position, then by item number, and rankBase keeps one table's columns apart from
// another's.
std::optional<ColumnMeaning> meaningIn(std::span<const KnownColumn> table, std::string_view name, int rankBase) {
    const std::string wanted = normalised(name);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A fresh meaning for each entry, because matches may store an item or line number before
        // failing on a later character.
        ColumnMeaning meaning;
        if (!matches(table[i].pattern, wanted, meaning.item, meaning.line)) continue;
        meaning.field = table[i].field;
        meaning.label = std::string(table[i].label);
        // For example, with rankBase 0, the entry at index 3 and item 2 gives rank 302.
        meaning.rank = rankBase + static_cast<int>(i) * 100 + meaning.item;
        // Columns of the same kind told apart by a number only ("User 1", "Custom 2") keep their name.
        if (meaning.field == Field::Extra && meaning.label.empty()) meaning.label = std::string(trim(name));
        return meaning;
    }
    return std::nullopt;
}

// Searches the program table first at rank base 0, then the common names at 1,000,000, so a
// program's own columns rank ahead of any common-name column; with an empty program span only the
// common table applies.
ColumnMeaning meaningOf(std::string_view name, std::span<const KnownColumn> program) {
    if (std::optional<ColumnMeaning> meaning = meaningIn(program, name, 0)) return *meaning;
    if (std::optional<ColumnMeaning> meaning = meaningIn(kCommon, name, 1'000'000)) return *meaning;
    ColumnMeaning unknown;
    // A name in neither table is still kept: a blank header cell is ignored, and anything else
    // becomes an Extra labelled with the trimmed name, such as "Favourite colour".
    unknown.field = trim(name).empty() ? Field::Ignored : Field::Extra;
    unknown.label = std::string(trim(name));
    return unknown;
}

// One meaning per field in column order, so columns[i] describes field i of every row.
CsvHeader headerOf(const std::vector<std::string>& fields, std::string_view program, std::span<const KnownColumn> table) {
    CsvHeader header;
    header.program = std::string(program);
    for (const std::string& field : fields) {
        header.columns.push_back(meaningOf(field, table));
        // Any column naming a full, given or family name or an organisation lays the rows out as
        // contacts; without one, readCsv reads them by column order and uses the names only as
        // labels.
        switch (header.columns.back().field) {
            case Field::FullName: case Field::GivenName: case Field::FamilyName: case Field::Organisation:
                header.byMeaning = true;
                break;
            default: break;
        }
    }
    return header;
}

// A value looks like data if readLine takes it for a phone, email or URL, or if it holds a digit
// or "@": "62704" does, "Springfield" does not.
bool isDataShaped(std::string_view field) {
    field = trim(field);
    const LineKind kind = readLine(field).kind;
    return kind == LineKind::Phone || kind == LineKind::Email || kind == LineKind::Url ||
           field.find_first_of("0123456789@") != std::string_view::npos;
}

// A label: words, perhaps numbered ("Business Street 2", "E-mail 1 - Value").
bool isLabel(std::string_view field) {
    field = trim(field);
    // A blank header cell does not stop the row from being a header.
    if (field.empty()) return true;
    const LineKind kind = readLine(field).kind;
    // A cell that reads as a phone, email or URL is data, not a name.
    if (kind == LineKind::Phone || kind == LineKind::Email || kind == LineKind::Url) return false;
    bool letter = false;
    // Any byte at or above 0x80 counts as a letter, so names in non-ASCII UTF-8 pass; "2023" has
    // no letter and fails.
    for (char ch : field) letter = letter || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || static_cast<unsigned char>(ch) >= 0x80;
    // An "@" anywhere rules the cell out as a label.
    return letter && field.find('@') == std::string_view::npos;
}

}  // namespace

// Counts, for each known program, how many header fields its table matches, and keeps the program
// with the most; only a strict increase replaces the best, so ties go to the earlier program.
std::optional<CsvHeader> readProgramHeader(const std::vector<std::string>& fields) {
    int best = 0;
    const KnownProgram* found = nullptr;
    int named = 0;
    // Blank header cells are left out of the count that the half-rule is judged against.
    for (const std::string& field : fields) named += trim(field).empty() ? 0 : 1;
    for (const KnownProgram& program : kPrograms) {
        int shown = 0;
        // Only the program's own table is searched here, not the common names, and a field counts
        // once however many entries could match it.
        for (const std::string& field : fields) shown += meaningIn(program.columns, field, 0) ? 1 : 0;
        if (shown > best) best = shown, found = &program;
    }
    // With 10 non-blank names, 5 matches pass (5 × 2 = 10) and 4 fall short of the minimum; with
    // 11 names, 5 matches fail the half-rule.
    if (found == nullptr || best < kProgramNamesShown || best * 2 < named) return std::nullopt;
    // The header is built with the winning table, so every column, matched or not, gets a meaning.
    return headerOf(fields, found->name, found->columns);
}

std::optional<CsvHeader> readCsvHeader(const std::vector<std::string>& fields,
                                       const std::vector<std::vector<std::string>>& below) {
    // A program's header takes precedence over common names.
    if (std::optional<CsvHeader> header = readProgramHeader(fields)) return header;
    bool known = false;
    // A single common column name is enough to accept the row as a header.
    for (const std::string& field : fields) known = known || meaningIn(kCommon, field, 0).has_value();
    if (!known) {
        // Words over data: some column holds digits or an "@" below a name without them.
        for (const std::string& field : fields)
            if (!isLabel(field)) return std::nullopt;
        bool overData = false;
        // Only columns whose header is not itself data-shaped count. "Who,Where" over "Ann,12 High
        // St" is a header, because "12 High St" holds digits below "Where", which holds none; rows
        // shorter than the header are skipped for missing columns.
        for (std::size_t column = 0; column < fields.size() && !overData; ++column) {
            if (isDataShaped(fields[column])) continue;
            for (const std::vector<std::string>& row : below)
                overData = overData || (column < row.size() && isDataShaped(row[column]));
        }
        // Plain words over plain words, such as "Ann,Bob" over "Cy,Di", could just as well be data
        // and are not taken as a header.
        if (!overData) return std::nullopt;
    }
    // No program table applies here. When no name is a common one, every column comes out Extra or
    // Ignored, so byMeaning stays false and the names serve only as labels for columns spilled
    // into the note.
    return headerOf(fields, "", {});
}

}  // namespace quorva::exchange
