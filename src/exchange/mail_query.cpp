/*
 * Turns a query typed in UTF-8 into folded CP437 and matches it against each record's lines and
 * e-mail addresses. For each match it lists every address with the card's name and one more line.
 * formatMailQuery writes that list as tab-separated text.
 */
#include "exchange/mail_query.h"

#include <algorithm>

#include "exchange/folded_text.h"
#include "exchange/line_meaning.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

bool contains(std::string_view cp437, std::string_view folded) {
    return foldedForSearch(cp437).find(folded) != std::string::npos;
}

// Tabs and line ends would break the answer's columns.
std::string field(std::string_view cp437) {
    std::string out = cp437ToUtf8(cp437);
    std::replace_if(out.begin(), out.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
    return out;
}

// The card's e-mail addresses: its lines', its memos', then its note's; each once.
std::vector<std::string> addressesOf(const Record& record, const NoteLookup& notes) {
    std::vector<std::string> addresses;
    // Duplicates are judged with equalIgnoringCase, so the first spelling seen stays.
    auto add = [&](const std::string& address) {
        const bool known = std::any_of(addresses.begin(), addresses.end(),
                                       [&](const std::string& seen) { return equalIgnoringCase(seen, address); });
        if (!known) addresses.push_back(address);
    };
    for (int n = 1; n <= kRecordLines; ++n)
        if (const LineMeaning meaning = readLine(record.line(n)); meaning.kind == LineKind::Email) add(meaning.value);
    for (int m = 1; m <= kMemoLines; ++m)
        if (const LineMeaning meaning = readLine(record.memo(m)); meaning.kind == LineKind::Email) add(meaning.value);
    // The note is read only when the record has one and `notes` is set.
    if (const std::optional<NoteText> note = record.hasNote() && notes ? notes(record) : std::nullopt)
        for (const std::string& line : *note)
            for (const std::string& address : emailAddressesIn(line)) add(address);
    return addresses;
}

}  // namespace

std::vector<MailQueryEntry> queryMail(std::span<const Record> records, const NoteLookup& notes, std::string_view text,
                                      Cp437Transliterator& converter) {
    std::vector<MailQueryEntry> entries;
    const auto characters = decodeUtf8(text);
    // Invalid UTF-8 is converted as an empty string. The query goes through CP437 so that it folds
    // the way card text does, and an empty result returns no entries.
    const std::string wanted(trimRight(foldedForSearch(converter.convert(characters ? *characters : std::u32string{}).text)));
    if (wanted.empty()) return entries;
    for (const Record& record : records) {
        const std::vector<std::string> addresses = addressesOf(record, notes);
        bool matches = false;
        // Memo lines are not searched as text, but their addresses are, through `addresses`.
        for (int n = 1; n <= kRecordLines && !matches; ++n) matches = contains(record.line(n), wanted);
        for (const std::string& address : addresses) matches = matches || contains(address, wanted);
        if (!matches) continue;
        const std::string name = cardName(record);
        std::string other;
        bool nameSeen = false;
        for (int n = 1; n <= kRecordLines; ++n) {
            const std::string_view line = trim(record.line(n));
            const LineMeaning meaning = readLine(line);
            if (meaning.kind != LineKind::Email && !line.empty() && nameSeen && other.empty()) other = std::string(line);
            nameSeen = nameSeen || !line.empty();
        }
        // A matching card with no e-mail address adds nothing.
        for (const std::string& address : addresses) entries.push_back({field(address), field(name), field(other)});
    }
    return entries;
}

std::string formatMailQuery(const std::vector<MailQueryEntry>& entries) {
    // One entry gives "1 address found"; more give the plural.
    std::string out = entries.empty() ? "No matching cards\n"
                                      : std::to_string(entries.size()) +
                                            (entries.size() == 1 ? " address found\n" : " addresses found\n");
    for (const MailQueryEntry& entry : entries) out += entry.address + "\t" + entry.name + "\t" + entry.other + "\n";
    return out;
}

}  // namespace quorva::exchange
