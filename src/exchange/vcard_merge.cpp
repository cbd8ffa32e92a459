/*
 * Rewrites one vCard file around a card while keeping the file's other properties line for line.
 * rawProperties groups physical lines into properties without decoding them, and oneCard checks
 * that they form exactly one BEGIN...END card. mergeVcard and withUid then rebuild the text from
 * those raw lines, ending each line in CRLF. uidOfVcard uses rawProperties alone, so it also works
 * on a file that is not one whole card.
 */
#include "exchange/vcard_merge.h"

#include <vector>

#include "exchange/vcard_text.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

// One property as written: its physical lines (without line ends), and its
// name without a group, in upper case.
struct RawProperty {
    std::vector<std::string_view> lines;
    std::string name;
};

// The name ends at the first ';' or ':' and loses any group before its last dot:
// "item1.tel;TYPE=cell:1" gives TEL.
std::string propertyName(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':') ++end;
    std::string_view name = line.substr(0, end);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    return upperAscii(name);
}

bool isQuotedPrintable(std::string_view line) {
    const std::size_t colon = line.find(':');
    // Only the part before the first colon is searched, so a value that contains the word does not
    // count.
    return upperAscii(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

std::vector<RawProperty> rawProperties(std::string_view text) {
    std::vector<RawProperty> properties;
    std::size_t start = 0;
    bool softBreak = false;  // the quoted-printable line before ended in "="
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line continues the property before it when it starts with a blank or tab, or when that
        // property is quoted-printable and its last line ended in '='. The very first line can
        // continue nothing.
        const bool continues = !properties.empty() && (softBreak || (!line.empty() && (line[0] == ' ' || line[0] == '\t')));
        if (continues) {
            properties.back().lines.push_back(line);
        } else if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        } else {
            properties.push_back({{line}, propertyName(line)});
        }
        // Skipped blank lines leave softBreak as it was; properties is never empty here, because
        // the line was either appended or pushed.
        softBreak = !line.empty() && line.back() == '=' && isQuotedPrintable(properties.back().lines.front());
    }
    return properties;
}

bool isVcardMark(const RawProperty& property, std::string_view name) {
    if (property.name != name) return false;
    const std::string_view line = property.lines.front();
    const std::size_t colon = line.find(':');
    // The value must be VCARD in any case, with no blanks around it.
    return colon != std::string_view::npos && equalIgnoringCase(line.substr(colon + 1), "VCARD");
}

bool isReplaced(const std::string& name) {
    for (std::string_view mapped : kCardProperties)
        if (name == mapped) return true;
    return name.starts_with("X-QUORVA-");
}

// The properties of one vCard in `text`, BEGIN and END included; nothing otherwise.
std::optional<std::vector<RawProperty>> oneCard(std::string_view text) {
    std::vector<RawProperty> properties = rawProperties(text);
    // A file of two cards, or one with a nested BEGIN or END, gives nothing.
    if (properties.size() < 2 || !isVcardMark(properties.front(), "BEGIN") || !isVcardMark(properties.back(), "END"))
        return std::nullopt;
    for (std::size_t i = 1; i + 1 < properties.size(); ++i)
        if (properties[i].name == "BEGIN" || properties[i].name == "END") return std::nullopt;
    return properties;
}

}  // namespace

std::string uidOfVcard(std::string_view text) {
    // Looked for in a file that is not whole too, so that its card is still known by it.
    for (const RawProperty& property : rawProperties(text)) {
        if (property.name != "UID") continue;
        std::string logical(property.lines.front());
        // Unfolds by dropping the first character of each continuation line. Only the first UID
        // property is read, and one without a colon gives "".
        for (std::size_t i = 1; i < property.lines.size(); ++i) logical += property.lines[i].substr(1);
        const std::size_t colon = logical.find(':');
        return colon == std::string::npos ? std::string() : unescapeText(logical.substr(colon + 1));
    }
    return {};
}

std::optional<std::string> mergeVcard(std::string_view existing, const Card& card, std::string_view uid) {
    const std::optional<std::vector<RawProperty>> old = oneCard(existing);
    if (!old) return std::nullopt;
    // The card's own properties, as the writer makes them (BEGIN, VERSION, UID and END aside).
    const std::string written = vcardOf(card, uid);
    std::vector<RawProperty> fresh = rawProperties(written);
    // When the file already has a UID property, the writer's UID line is left out.
    bool hasUid = false;
    for (const RawProperty& property : *old) hasUid = hasUid || property.name == "UID";

    std::string out;
    auto add = [&out](const RawProperty& property) {
        for (std::string_view line : property.lines) out.append(line).append("\r\n");
    };
    auto addFresh = [&] {
        for (const RawProperty& property : fresh)
            if (property.name != "BEGIN" && property.name != "END" && property.name != "VERSION" &&
                (property.name != "UID" || !hasUid))
                add(property);
        fresh.clear();
    };
    // For an old file of BEGIN, VERSION, FN, PHOTO, TEL and END, the result is BEGIN, VERSION, the
    // writer's properties, PHOTO and END. The first replaced property takes all the fresh lines,
    // and later replaced ones are dropped because fresh is then empty.
    for (std::size_t i = 0; i < old->size(); ++i) {
        const RawProperty& property = (*old)[i];
        // Called before the last property is handled; when fresh was already used, this adds
        // nothing.
        if (i + 1 == old->size()) addFresh();  // before END:VCARD, when nothing was replaced
        if (isReplaced(property.name)) addFresh();
        else add(property);
    }
    return out;
}

std::optional<std::string> withUid(std::string_view existing, std::string_view uid) {
    const std::optional<std::vector<RawProperty>> old = oneCard(existing);
    if (!old) return std::nullopt;
    std::string out;
    bool added = false;
    for (const RawProperty& property : *old) {
        // After VERSION, or as the first property where there is none.
        if (!added && property.name != "BEGIN" && property.name != "VERSION") {
            out += foldLine("UID:" + escapeText(uid));
            added = true;
        }
        for (std::string_view line : property.lines) out.append(line).append("\r\n");
    }
    return out;
}

}  // namespace quorva::exchange
