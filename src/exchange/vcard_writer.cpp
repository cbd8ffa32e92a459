/*
 * Builds the vCard 4.0 text of each card. The first line that is not blank becomes FN and N. Each
 * other line goes through readLine: phone, mail and web lines become TEL, EMAIL and URL, and plain
 * text lines are gathered into a single ADR. Memos and the note body go into NOTE, and exact
 * X-QUORVA- copies of all lines follow. VcardText folds each property as it is added. exportVcard
 * fetches a record's note through the lookup and pairs the UIDs with the records by index.
 */
#include "exchange/vcard_writer.h"

#include <vector>

#include "exchange/line_meaning.h"
#include "exchange/name_parts.h"
#include "exchange/postal_lines.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_text.h"

namespace quorva::exchange {

namespace {

// readable converts CP437 to UTF-8 and escapes it. exact first trims trailing spaces, then uses
// the exact conversion, the one the X-QUORVA- copies are written with.
std::string readable(std::string_view cp437) { return escapeText(cp437ToUtf8(cp437)); }
std::string exact(std::string_view cp437) { return escapeText(cp437ToUtf8Exact(trimRight(cp437))); }

std::string joinLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    // The separator goes only between lines, so an empty vector gives "" and a single line gives
    // that line alone.
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "" : std::string(separator)) + lines[i];
    return out;
}

class VcardText {
public:
    // Every add folds its line and ends it with CRLF, so text_ always holds whole content lines.
    void add(std::string_view line) { text_ += foldLine(line); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

void addContactLine(VcardText& out, const LineMeaning& meaning) {
    switch (meaning.kind) {
        case LineKind::Phone:
            // The TYPE parameter is written only when readLine found a type for the number.
            out.add("TEL" + (meaning.type.empty() ? "" : ";TYPE=" + meaning.type) + ":" + readable(meaning.value));
            break;
        case LineKind::Email: out.add("EMAIL:" + readable(meaning.value)); break;
        case LineKind::Url: {
            // A URL value is a URI: www.example.com needs its scheme.
            const bool bare = meaning.value.find("://") == std::string::npos;
            out.add("URL:" + std::string(bare ? "http://" : "") + readable(meaning.value));
            break;
        }
        // Text lines write nothing here. vcardOf sends record text lines to the address itself,
        // and a memo's text reaches the card only through addNote.
        default: break;
    }
}

void addAddress(VcardText& out, const std::vector<std::string>& lines) {
    // A card with no text lines gets no ADR at all.
    if (lines.empty()) return;
    const PostalAddress address = readAddressLines(lines);
    std::vector<std::string> label;
    for (const std::string& line : lines) label.push_back(cp437ToUtf8(line));
    std::vector<std::string> street;
    for (const std::string& line : address.street) street.push_back(cp437ToUtf8(line));
    // The lines as a label only where the components do not give them back:
    // a long parameter makes the line fold, which simple readers do not undo.
    std::vector<std::string> rebuilt = street;
    if (address.hasCity) rebuilt.push_back(cp437ToUtf8(formatCityLine(address.city)));
    if (!address.country.empty()) rebuilt.push_back(cp437ToUtf8(address.country));
    const std::string labelParameter = rebuilt == label ? "" : ";LABEL=" + quoteParameter(joinLines(label, "\n"));
    // The PO box and extended-address components are left empty. The street lines become one
    // component, joined by escaped newlines.
    out.add("ADR" + labelParameter + ":;;" + escapeText(joinLines(street, "\n")) +
            ";" + readable(address.city.locality) + ";" + readable(address.city.region) + ";" +
            readable(address.city.code) + ";" + readable(address.country));
}

void addNote(VcardText& out, const Card& card) {
    std::vector<std::string> lines;
    // Memos that are blank after trimming trailing spaces are left out of NOTE.
    for (int m = 1; m <= kMemoLines; ++m)
        if (std::string_view memo = trimRight(card.record.memo(m)); !memo.empty()) lines.emplace_back(memo);
    if (card.note) {
        std::vector<std::string> body = noteBody(*card.note);
        // A blank line separates the memos from the note body, but only when both are present.
        if (!body.empty() && !lines.empty()) lines.emplace_back();
        lines.insert(lines.end(), body.begin(), body.end());
    }
    // Each line converted on its own: byte 10 is a character (◙), not a line end.
    for (std::string& line : lines) line = cp437ToUtf8(line);
    if (!lines.empty()) out.add("NOTE:" + escapeText(joinLines(lines, "\n")));
}

void addExactText(VcardText& out, const Card& card) {
    // Every line and memo slot is written, blank ones too, so each keeps its position when the
    // card is read back.
    for (int n = 1; n <= kRecordLines; ++n)
        out.add("X-QUORVA-LINE" + std::to_string(n) + ":" + exact(card.record.line(n)));
    for (int m = 1; m <= kMemoLines; ++m)
        out.add("X-QUORVA-MEMO" + std::to_string(m) + ":" + exact(card.record.memo(m)));
    if (card.note) {
        std::vector<std::string> body;
        for (const std::string& line : noteBody(*card.note)) body.push_back(cp437ToUtf8Exact(line));
        out.add("X-QUORVA-NOTE:" + escapeText(joinLines(body, "\n")));
    } else if (card.record.noteLink() != kBlankNoteLink) {
        out.add("X-QUORVA-LINK:" + std::to_string(card.record.noteLink()));
    }
}

}  // namespace

std::string cardName(const Record& record) {
    // The name is trimmed on both sides. A record whose lines are all blank gives "".
    for (int n = 1; n <= kRecordLines; ++n)
        if (std::string_view line = trim(record.line(n)); !line.empty()) return std::string(line);
    return "";
}

std::vector<std::string> noteBody(const NoteText& note) {
    std::vector<std::string> lines;
    for (const std::string& line : note) lines.emplace_back(trimRight(line));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string vcardOf(const Card& card, std::string_view uid) {
    VcardText out;
    out.add("BEGIN:VCARD");
    out.add("VERSION:4.0");
    // An empty uid writes no UID property.
    if (!uid.empty()) out.add("UID:" + escapeText(uid));
    const std::string name = cardName(card.record);
    out.add("FN:" + readable(name));
    const NameParts parts = splitName(name);
    out.add("N:" + readable(parts.family) + ";" + readable(parts.given) + ";" + readable(parts.additional) + ";" +
            readable(parts.prefix) + ";" + readable(parts.suffix));

    std::vector<std::string> addressLines;
    // nameSeen skips exactly one line, the first that is not blank, because it is already written
    // as FN and N. Blank lines before it still go through readLine.
    bool nameSeen = false;
    for (int n = 1; n <= kRecordLines; ++n) {
        const std::string_view line = card.record.line(n);
        if (!nameSeen && !trim(line).empty()) {
            nameSeen = true;
            continue;
        }
        const LineMeaning meaning = readLine(line);
        if (meaning.kind == LineKind::Text) addressLines.push_back(meaning.value);
        else addContactLine(out, meaning);
    }
    // A memo contributes TEL, EMAIL or URL here, and its text later goes into NOTE through
    // addNote.
    for (int m = 1; m <= kMemoLines; ++m) addContactLine(out, readLine(card.record.memo(m)));
    addAddress(out, addressLines);
    addNote(out, card);
    // The readable properties come first, then the exact copy, and END closes the card.
    addExactText(out, card);
    out.add("END:VCARD");
    return out.text();
}

std::string exportVcard(std::span<const Record> records, const NoteLookup& notes, std::span<const std::string> uids) {
    std::string out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Card card{records[i], std::nullopt};
        // The note is fetched only when the record has one and a lookup is given. Otherwise
        // card.note stays empty, and addExactText may write the link instead.
        if (records[i].hasNote() && notes) card.note = notes(records[i]);
        // Records past the end of uids get an empty view, so those cards carry no UID.
        out += vcardOf(card, i < uids.size() ? std::string_view(uids[i]) : std::string_view());
    }
    return out;
}

}  // namespace quorva::exchange
