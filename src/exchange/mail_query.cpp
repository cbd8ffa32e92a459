#include "exchange/mail_query.h"

#include <algorithm>

#include "exchange/card.h"
#include "exchange/line_meaning.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

bool lineContains(std::string_view line, std::string_view upperText) {
    const auto found = std::search(line.begin(), line.end(), upperText.begin(), upperText.end(),
                                   [](char a, char b) { return upperAscii(a) == b; });
    return found != line.end();
}

// Tabs and line ends would break the answer's columns.
std::string field(std::string_view cp437) {
    std::string out = cp437ToUtf8(cp437);
    std::replace_if(out.begin(), out.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
    return out;
}

}  // namespace

std::vector<MailQueryEntry> queryMail(std::span<const Record> records, std::string_view text) {
    std::vector<MailQueryEntry> entries;
    const auto characters = decodeUtf8(text);
    std::string wanted = upperAscii(utf8ToCp437(characters ? *characters : std::u32string{}).text);
    wanted = std::string(trimRight(wanted));
    if (wanted.empty()) return entries;
    for (const Record& record : records) {
        bool matches = false;
        for (int n = 1; n <= kRecordLines && !matches; ++n) matches = lineContains(record.line(n), wanted);
        if (!matches) continue;
        const std::string name = cardName(record);
        std::string other;
        bool nameSeen = false;
        std::vector<std::string> addresses;
        for (int n = 1; n <= kRecordLines; ++n) {
            const std::string_view line = trim(record.line(n));
            const LineMeaning meaning = readLine(line);
            if (meaning.kind == LineKind::Email) addresses.push_back(meaning.value);
            else if (!line.empty() && nameSeen && other.empty()) other = std::string(line);
            nameSeen = nameSeen || !line.empty();
        }
        for (int m = 1; m <= kMemoLines; ++m)
            if (const LineMeaning meaning = readLine(record.memo(m)); meaning.kind == LineKind::Email)
                addresses.push_back(meaning.value);
        for (const std::string& address : addresses) entries.push_back({field(address), field(name), field(other)});
    }
    return entries;
}

std::string formatMailQuery(const std::vector<MailQueryEntry>& entries) {
    std::string out = entries.empty() ? "No matching cards\n"
                                      : std::to_string(entries.size()) +
                                            (entries.size() == 1 ? " address found\n" : " addresses found\n");
    for (const MailQueryEntry& entry : entries) out += entry.address + "\t" + entry.name + "\t" + entry.other + "\n";
    return out;
}

}  // namespace quorva::exchange
