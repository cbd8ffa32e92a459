#include "exchange/import_contacts.h"

#include <map>

#include "exchange/csv.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_reader.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool startsWithVcard(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    constexpr std::string_view begin = "BEGIN:VCARD";
    return text.size() - start >= begin.size() && equalIgnoringCase(text.substr(start, begin.size()), begin);
}

// The line of the first byte that is not text: a NUL or broken UTF-8.
std::optional<int> firstLineNotText(std::string_view text) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            const std::string_view content = text.substr(lineStart, i - lineStart);
            if (content.find('\0') != std::string_view::npos || !isValidUtf8(content)) return line;
            ++line;
            lineStart = i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

ImportResult importContacts(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (startsWithVcard(text)) return readVcards(text);
    ImportResult result;
    result.format = ImportFormat::Csv;
    if (const std::optional<int> line = firstLineNotText(text)) {
        result.error = ImportError{*line, "neither vCard nor CSV: not UTF-8 text"};
        return result;
    }
    return readCsv(text);
}

std::string importSummary(const ImportResult& result) {
    if (result.error) return "line " + std::to_string(result.error->line) + ": " + result.error->message;
    int spilled = 0, dropped = 0, replaced = 0;
    std::map<std::string, int> skipped;
    for (const ImportedCard& card : result.cards) {
        if (!card.report.spilled.empty()) ++spilled;
        if (!card.report.dropped.empty()) ++dropped;
        replaced += card.report.replacedCharacters;
        for (const std::string& name : card.report.skipped) ++skipped[name];
    }
    std::string out = std::to_string(result.cards.size()) + (result.cards.size() == 1 ? " card" : " cards") + " imported";
    if (spilled > 0) out += ", " + std::to_string(spilled) + " with text moved into the note";
    if (dropped > 0) out += ", " + std::to_string(dropped) + " with text that did not fit the note";
    if (replaced > 0) out += ", " + std::to_string(replaced) + " characters without a CP437 form written as ?";
    if (!skipped.empty()) {
        out += "; skipped:";
        bool first = true;
        for (const auto& [name, count] : skipped) {
            out += (first ? " " : ", ") + name + " x" + std::to_string(count);
            first = false;
        }
        out += " (not card text)";
    }
    return out;
}

}  // namespace quorva::exchange
