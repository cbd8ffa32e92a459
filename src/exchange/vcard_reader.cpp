/*
 * Reads vCard text into imported cards. readVcards takes the content lines, cuts them into cards
 * at BEGIN:VCARD and END:VCARD, and passes each card's lines to readCard. readCard maps the known
 * properties onto a Contact and lays it out as a card. Where the file carries X-QUORVA-
 * properties, ExactCard rebuilds the card byte for byte from them, and that card is used instead
 * when copyStillHolds finds the other mapped properties unchanged. A value that cannot be decoded
 * throws ValueError, which readVcards turns into an error for the whole import.
 */
#include "exchange/vcard_reader.h"

#include <algorithm>
#include <array>
#include <map>

#include "exchange/card_layout.h"
#include "exchange/charset.h"
#include "exchange/name_parts.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_text.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

// A property kept as a labelled extra of the contact, and the label it is kept under.
struct ExtraProperty {
    std::string_view name;
    std::string_view label;
};
constexpr std::array<ExtraProperty, 9> kExtras = {{
    {"TITLE", "Title"}, {"ROLE", "Role"}, {"NICKNAME", "Nickname"}, {"BDAY", "Birthday"},
    {"ANNIVERSARY", "Anniversary"}, {"IMPP", "Chat"}, {"X-AIM", "AIM"}, {"X-JABBER", "Jabber"},
    {"CATEGORIES", "Categories"},
}};
// Properties that describe the file rather than the person.
constexpr std::array<std::string_view, 15> kIgnored = {
    "VERSION", "PRODID", "UID", "REV", "KIND", "SOURCE", "CLIENTPIDMAP", "PROFILE",
    "NAME", "MAILER", "SORT-STRING", "X-ABLABEL", "X-ABUID", "X-ABSHOWAS", "X-ABADR",
};
// Skipped and named in the contact's skipped list, as is any property with a base64 value.
constexpr std::array<std::string_view, 4> kBinary = {"PHOTO", "LOGO", "SOUND", "KEY"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view candidate : names)
        if (name == candidate) return true;
    return false;
}

// Thrown from inside readCard so that a decoding failure can carry its line number out; only
// readVcards catches it.
struct ValueError {
    ImportError error;
};

// The value as UTF-8 text, still escaped.
std::string decodedValue(const ContentLine& line) {
    // Quoted-printable is undone before the character set is applied, and a property naming no
    // CHARSET is read as UTF-8. An unknown set or invalid text throws.
    std::string bytes = line.encoding() == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(line.value) : line.value;
    const std::string charset = line.charset();
    const CharsetText text = toUtf8(bytes, charset.empty() ? "UTF-8" : charset);
    switch (text.problem) {
        case CharsetProblem::UnknownCharset: throw ValueError{{line.line, "unknown character set " + charset}};
        case CharsetProblem::InvalidText:
            throw ValueError{{line.line, charset.empty() ? "text is not valid UTF-8 and names no CHARSET"
                                                         : "text is not valid " + charset}};
        case CharsetProblem::None: break;
    }
    // Line ends written inside a quoted-printable value (=0D=0A) are line ends of the text.
    std::string out;
    // CRLF and a lone CR both become one line end: "a\r\nb\rc" gives a, b and c on three lines.
    for (std::size_t i = 0; i < text.utf8.size(); ++i) {
        if (text.utf8[i] == '\r') {
            if (i + 1 < text.utf8.size() && text.utf8[i + 1] == '\n') continue;
            out.push_back('\n');
        } else {
            out.push_back(text.utf8[i]);
        }
    }
    return out;
}

std::string textValue(const ContentLine& line) { return unescapeText(decodedValue(line)); }

std::string withoutPrefix(std::string value, std::string_view prefix) {
    // Case is ignored, so a TEL value of "TEL:+1" gives "+1".
    if (value.size() >= prefix.size() && equalIgnoringCase(std::string_view(value).substr(0, prefix.size()), prefix))
        value.erase(0, prefix.size());
    return value;
}

// "_$!<Mobile>!$_" as some address books write their labels.
std::string plainLabel(std::string label) {
    // A label is changed only when it has both marks.
    if (label.starts_with("_$!<") && label.ends_with(">!$_")) label = label.substr(4, label.size() - 8);
    return label;
}

std::string labelOf(const ContentLine& line, const std::map<std::string, std::string>& groupLabels) {
    // A label from the group's X-ABLABEL comes first. Otherwise types are tried in a fixed order,
    // so TYPE=home,fax gives Fax and TYPE=work,cell gives Cell.
    if (!line.group.empty()) {
        const auto found = groupLabels.find(upperAscii(line.group));
        if (found != groupLabels.end()) return found->second;
    }
    const std::vector<std::string> types = line.types();
    auto has = [&](std::string_view type) {
        for (const std::string& candidate : types)
            if (candidate == type) return true;
        return false;
    };
    if (has("fax")) return "Fax";
    if (has("pager")) return "Pager";
    if (has("cell") || has("mobile") || has("iphone")) return "Cell";
    if (has("home")) return "Home";
    if (has("work")) return "Work";
    return "";
}

std::string nonEmptyJoined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts)
        if (!trim(part).empty()) out += (out.empty() ? "" : std::string(separator)) + std::string(trim(part));
    return out;
}

ContactAddress addressOf(const std::vector<std::string>& components, std::string label) {
    // Components the value does not have read as empty.
    auto part = [&](std::size_t i) { return i < components.size() ? std::string(trim(components[i])) : std::string(); };
    ContactAddress address;
    address.kind = addressKindOf(label);
    address.label = std::move(label);
    // The street, then the extended address (a flat, a suite), then the post office box.
    for (const std::string& street : splitLines(part(2)))
        if (!trim(street).empty()) address.street.emplace_back(trim(street));
    for (std::size_t i : {std::size_t{1}, std::size_t{0}})
        if (!part(i).empty()) address.street.push_back(part(i));
    address.locality = part(3);
    address.region = part(4);
    address.postcode = part(5);
    address.country = part(6);
    return address;
}

// The value of a property this program writes from a card, as a reader
// takes it: name, types, address label and decoded text, so that folding,
// escaping, case and order as another program writes them do not count.
std::string mappedValue(const ContentLine& line) {
    std::vector<std::string> types = line.types();
    // Types are sorted and N and ADR are compared component by component, so TYPE=work,cell and
    // TYPE=cell,work give the same value. Each part is set off by its own control character.
    std::sort(types.begin(), types.end());
    std::string out = line.name;
    for (const std::string& type : types) out += '\x1F' + type;
    for (const Parameter& parameter : line.parameters)
        if (parameter.name == "LABEL") out += "\x1ELABEL=" + parameter.value;
    out += '\x1D';
    const bool structured = line.name == "N" || line.name == "ADR";
    if (!structured) return out + textValue(line);
    for (const std::string& component : splitComponents(decodedValue(line))) out += component + '\x1C';
    return out;
}

// Every property this program writes from a card's lines, as mappedValue.
std::vector<std::string> mappedProperties(const std::vector<ContentLine>& lines) {
    std::vector<std::string> values;
    for (const ContentLine& line : lines)
        if (isOneOf(line.name, kCardProperties)) values.push_back(mappedValue(line));
    // Sorted so the order of properties does not count; a property written twice counts twice.
    std::sort(values.begin(), values.end());
    return values;
}

// Whether the exact copy still stands for the card: every property this
// program would write from it is in the file as it would write it. Any
// change made elsewhere (a new number, a name) means the properties hold the card.
bool copyStillHolds(const Card& copy, const std::vector<ContentLine>& lines) {
    // The copy is written as this program writes it and read back, so both sides go through the
    // same reading.
    return mappedProperties(readContentLines(vcardOf(copy)).lines) == mappedProperties(lines);
}

// The exact card from X-QUORVA- properties, when they are all sound.
class ExactCard {
public:
    void take(const ContentLine& line) {
        // Any X-QUORVA- property marks a copy present, even a name not handled below. sound_ can
        // only fall, so one bad property spoils the whole copy.
        present_ = true;
        const std::string value = textValue(line);
        const std::string& name = line.name;
        if (name == "X-QUORVA-NOTE") {
            // Lines are split before conversion: byte 10 is a character of its own.
            std::vector<std::string> lines;
            for (const std::string& utf8 : splitLines(value)) {
                const std::optional<std::string> bytes = utf8ToCp437Exact(utf8);
                // Each note line must convert and fit kNoteLineWidth, and there may be at most
                // kNoteLineCount lines.
                sound_ = sound_ && bytes && bytes->size() <= static_cast<std::size_t>(kNoteLineWidth);
                lines.push_back(bytes.value_or(""));
            }
            sound_ = sound_ && lines.size() <= static_cast<std::size_t>(kNoteLineCount);
            card_.note = noteTextOf(lines);
            return;
        }
        const std::optional<std::string> bytes = utf8ToCp437Exact(value);
        auto numbered = [&](std::string_view prefix, int count) {
            // The name must be the prefix plus one character, a digit from 1 to count:
            // X-QUORVA-LINE3 gives 3, while X-QUORVA-LINE0 or a two-digit suffix gives 0 and is
            // ignored.
            if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return 0;
            const int n = name.back() - '0';
            return n >= 1 && n <= count ? n : 0;
        };
        if (const int n = numbered("X-QUORVA-LINE", kRecordLines); n > 0) {
            sound_ = sound_ && bytes && bytes->size() <= static_cast<std::size_t>(kLineWidth);
            // A line that is too wide is still set, but the copy is no longer sound, so card()
            // gives nothing.
            if (bytes) card_.record.setLine(n, *bytes);
        } else if (const int m = numbered("X-QUORVA-MEMO", kMemoLines); m > 0) {
            sound_ = sound_ && bytes && bytes->size() <= static_cast<std::size_t>(kMemoWidth);
            if (bytes) card_.record.setMemo(m, *bytes);
        } else if (name == "X-QUORVA-LINK") {
            // The link must be exactly one digit.
            const bool digit = value.size() == 1 && value[0] >= '0' && value[0] <= '9';
            sound_ = sound_ && digit;
            if (digit) card_.record.setNoteLink(static_cast<std::uint8_t>(value[0] - '0'));
        }
    }
    // The card, when there was a copy and its lines were all readable.
    std::optional<Card> card() const {
        if (!present_ || !sound_) return std::nullopt;
        // With a note, the note link is set to kBlankNoteLink whatever X-QUORVA-LINK said.
        if (!card_.note) return card_;
        Card withLink = card_;
        withLink.record.setNoteLink(kBlankNoteLink);
        return withLink;
    }

private:
    Card card_{blankLines(), std::nullopt};
    bool present_ = false;
    bool sound_ = true;

    static Record blankLines() {
        Record record = makeBlankRecord();
        record.setLine(3, "");
        return record;
    }
};

ImportedCard readCard(const std::vector<ContentLine>& lines, ImportContext& context) {
    Contact contact;
    ExactCard exact;
    std::map<std::string, std::string> groupLabels;
    std::vector<std::string> labels;
    NameParts nameParts;
    // The X-ABLABEL labels are gathered in a pass of their own, so a label applies to a property
    // of its group whether it comes before or after it. Group names match in any case.
    for (const ContentLine& line : lines)
        if (line.name == "X-ABLABEL" && !line.group.empty())
            groupLabels[upperAscii(line.group)] = plainLabel(textValue(line));

    for (const ContentLine& line : lines) {
        const std::string& name = line.name;
        const std::string encoding = line.encoding();
        // Checked first, so a base64 value is skipped even on FN or an X-QUORVA- property.
        if (isOneOf(name, kBinary) || encoding == "BASE64" || encoding == "B") {
            contact.skipped.push_back(name);
        } else if (isOneOf(name, kIgnored)) {
        } else if (name.starts_with("X-QUORVA-")) {
            exact.take(line);
        } else if (name == "FN") {
            // When FN or N appears more than once, the last one is kept.
            contact.name = std::string(trim(textValue(line)));
        } else if (name == "N") {
            const std::vector<std::string> parts = splitComponents(decodedValue(line));
            auto part = [&](std::size_t i) { return i < parts.size() ? std::string(trim(parts[i])) : std::string(); };
            nameParts = {part(0), part(1), part(2), part(3), part(4)};
        } else if (name == "ORG") {
            contact.organisation = nonEmptyJoined(splitComponents(decodedValue(line)), ", ");
        } else if (name == "TEL") {
            std::string number(trim(withoutPrefix(textValue(line), "tel:")));
            if (!number.empty()) contact.phones.push_back({labelOf(line, groupLabels), number});
        } else if (name == "EMAIL") {
            std::string address(trim(withoutPrefix(textValue(line), "mailto:")));
            if (!address.empty()) contact.emails.push_back({labelOf(line, groupLabels), address});
        } else if (name == "URL") {
            std::string url(trim(textValue(line)));
            if (!url.empty()) contact.urls.push_back({labelOf(line, groupLabels), url});
        } else if (name == "ADR") {
            ContactAddress address = addressOf(splitComponents(decodedValue(line)), labelOf(line, groupLabels));
            if (!address.empty()) contact.addresses.push_back(std::move(address));
        } else if (name == "LABEL") {
            labels.push_back(textValue(line));
        } else if (name == "NOTE") {
            const std::string note = textValue(line);
            // Several NOTE properties are joined with line ends.
            contact.note += (contact.note.empty() ? "" : "\n") + note;
        } else {
            // A known extra with an empty value is dropped, not listed as skipped.
            bool kept = false;
            for (const ExtraProperty& extra : kExtras) {
                if (name != extra.name) continue;
                const std::string value(trim(textValue(line)));
                if (!value.empty()) contact.extras.push_back({std::string(extra.label), value});
                kept = true;
            }
            if (!kept) contact.skipped.push_back(name);
        }
    }
    // A LABEL stands in for an address only where there is no ADR.
    if (contact.addresses.empty())
        for (const std::string& label : labels) {
            // Each LABEL becomes an address of its non-blank lines, trimmed; a label with none is
            // dropped.
            ContactAddress address;
            for (const std::string& line : splitLines(label))
                if (!trim(line).empty()) address.lines.emplace_back(trim(line));
            if (!address.lines.empty()) contact.addresses.push_back(std::move(address));
        }
    // The exact card is returned as it stands, without layOutContact; otherwise a missing FN is
    // made from the N parts.
    if (std::optional<Card> card = exact.card(); card && copyStillHolds(*card, lines)) return ImportedCard{*card, {}, 0};
    if (contact.name.empty()) contact.name = joinName(nameParts);
    return layOutContact(contact, context);
}

}  // namespace

ImportResult readVcards(std::string_view text, ImportContext& context) {
    ImportResult result;
    result.format = ImportFormat::Vcard;
    ContentLines content = readContentLines(text);
    if (content.error) {
        result.error = content.error;
        return result;
    }
    // Clears the cards so a failed import returns an error and no cards.
    auto fail = [&](int line, std::string message) {
        result.cards.clear();
        result.error = ImportError{line, std::move(message)};
        return result;
    };
    std::optional<int> cardStart;
    std::vector<ContentLine> properties;
    for (ContentLine& line : content.lines) {
        // The value is trimmed and compared in any case. A BEGIN or END of anything else falls
        // through and is treated as a property.
        const bool isVcardMark = equalIgnoringCase(trim(line.value), "VCARD");
        if (line.name == "BEGIN" && isVcardMark) {
            if (cardStart) return fail(line.line, "a card begins inside the card of line " + std::to_string(*cardStart));
            cardStart = line.line;
            properties.clear();
        } else if (line.name == "END" && isVcardMark) {
            if (!cardStart) return fail(line.line, "END:VCARD without BEGIN:VCARD");
            // A decoding failure in any card ends the whole import at that property's line.
            try {
                ImportedCard card = readCard(properties, context);
                card.firstLine = *cardStart;
                result.cards.push_back(std::move(card));
            } catch (const ValueError& problem) {
                return fail(problem.error.line, problem.error.message);
            }
            cardStart.reset();
        } else if (!cardStart) {
            // Any property outside a card fails, so text before the first BEGIN:VCARD is not
            // allowed.
            return fail(line.line, "text outside a card (BEGIN:VCARD expected)");
        } else {
            properties.push_back(std::move(line));
        }
    }
    // A card still open at the end is reported at its BEGIN line.
    if (cardStart) return fail(*cardStart, "card not ended (END:VCARD missing)");
    return result;
}

}  // namespace quorva::exchange
