#include "exchange/card_layout.h"

#include <algorithm>

#include "exchange/text_codec.h"

namespace quorva::exchange {

namespace {

std::vector<std::string> wrapLine(std::string_view line) {
    std::vector<std::string> pieces;
    while (line.size() > static_cast<std::size_t>(kNoteLineWidth)) {
        std::size_t cut = line.rfind(' ', kNoteLineWidth);
        if (cut == std::string_view::npos || cut == 0) cut = kNoteLineWidth;
        pieces.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    pieces.emplace_back(line);
    return pieces;
}

// Text of a contact as card text, counting the characters CP437 lacks.
class Converter {
public:
    explicit Converter(CardReport& report) : report_(report) {}
    std::string operator()(std::string_view utf8) {
        const auto characters = decodeUtf8(utf8);
        Cp437Text text = utf8ToCp437(characters ? *characters : std::u32string{});
        report_.replacedCharacters += text.replaced;
        return text.text;
    }

private:
    CardReport& report_;
};

std::string labelled(std::string_view label, std::string_view text) {
    return label.empty() ? std::string(text) : std::string(label) + ": " + std::string(text);
}

std::string joinedLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : std::string(separator)) + line;
    return out;
}

// The nine fields of a card, filled from the top.
class Slots {
public:
    int freeLines() const { return kRecordLines - usedLines_; }
    bool placeLine(Record& record, std::string_view text) {
        if (usedLines_ == kRecordLines || text.size() > static_cast<std::size_t>(kLineWidth)) return false;
        record.setLine(++usedLines_, text);
        return true;
    }
    bool placeLineOrMemo(Record& record, std::string_view text) {
        if (placeLine(record, text)) return true;
        if (usedMemos_ == kMemoLines || text.size() > static_cast<std::size_t>(kMemoWidth)) return false;
        record.setMemo(++usedMemos_, text);
        return true;
    }

private:
    int usedLines_ = 0;
    int usedMemos_ = 0;
};

}  // namespace

void NoteBuilder::add(std::string_view text, std::string_view label, CardReport& report) {
    add(splitLines(text), label, report);
}

void NoteBuilder::add(const std::vector<std::string>& lines, std::string_view label, CardReport& report) {
    std::vector<std::string> pieces;
    for (const std::string& line : lines)
        for (std::string& piece : wrapLine(trimRight(line))) pieces.push_back(piece);
    const std::size_t room = lines_.size() < static_cast<std::size_t>(kNoteLineCount)
                                 ? static_cast<std::size_t>(kNoteLineCount) - lines_.size()
                                 : 0;
    if (pieces.size() > room) {
        std::vector<std::string> rest(pieces.begin() + static_cast<long>(room), pieces.end());
        report.dropped.push_back(labelled(label, trimRight(joinedLines(rest, " "))));
        pieces.resize(room);
    }
    lines_.insert(lines_.end(), pieces.begin(), pieces.end());
}

void NoteBuilder::addBlankLine() {
    if (lines_.size() < static_cast<std::size_t>(kNoteLineCount)) lines_.emplace_back();
}

std::optional<NoteText> NoteBuilder::note() const {
    if (lines_.empty()) return std::nullopt;
    return noteTextOf(lines_);
}

ImportedCard layOutContact(const Contact& contact) {
    ImportedCard imported;
    CardReport& report = imported.report;
    report.skipped = contact.skipped;
    Converter cp437(report);
    Record record = makeBlankRecord();
    record.setLine(3, "");
    Slots slots;
    NoteBuilder note;
    auto spill = [&](std::string_view label, std::string_view text) {
        note.add(labelled(label, text), label, report);
        report.spilled.emplace_back(label);
    };

    const std::string name = cp437(contact.name);
    slots.placeLine(record, name.substr(0, std::min<std::size_t>(name.size(), kLineWidth)));
    if (name.size() > static_cast<std::size_t>(kLineWidth)) spill("Name", name);
    if (!contact.organisation.empty()) {
        const std::string organisation = cp437(contact.organisation);
        if (!slots.placeLine(record, organisation)) spill("Organisation", organisation);
    }
    for (std::size_t a = 0; a < contact.addresses.size(); ++a) {
        std::vector<std::string> lines;
        bool fits = a == 0;
        for (const std::string& line : contact.addresses[a].lines) {
            lines.push_back(cp437(line));
            fits = fits && lines.back().size() <= static_cast<std::size_t>(kLineWidth);
        }
        if (!fits && a == 0) {
            // Lines too long for the card: all of the address in the note.
            bool tooLong = false;
            for (const std::string& line : lines) tooLong = tooLong || line.size() > static_cast<std::size_t>(kLineWidth);
            if (tooLong) {
                spill("Address", joinedLines(lines, ", "));
                continue;
            }
        }
        // Room is kept for one phone when there is one.
        const int keep = contact.phones.empty() ? 0 : 1;
        const int room = std::max(slots.freeLines() - keep, 0);
        fits = fits && static_cast<int>(lines.size()) <= room;
        if (fits) {
            for (const std::string& line : lines) slots.placeLine(record, line);
            continue;
        }
        // The first address shows what fits of it; the note has all of it.
        if (a == 0)
            for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < room; ++i)
                if (!slots.placeLine(record, lines[i])) break;
        std::string label = a == 0 ? "Address" : "Address " + std::to_string(a + 1);
        if (!contact.addresses[a].label.empty()) label += " (" + cp437(contact.addresses[a].label) + ")";
        spill(label, joinedLines(lines, ", "));
    }
    for (const ContactItem& phone : contact.phones) {
        const std::string number = cp437(phone.value);
        const std::string label = cp437(phone.label);
        const std::string withLabel = label.empty() ? number : label + " " + number;
        if (slots.placeLineOrMemo(record, withLabel)) continue;
        if (!label.empty() && slots.placeLineOrMemo(record, number)) continue;
        spill(label.empty() ? "Phone" : "Phone (" + label + ")", number);
    }
    for (const auto* items : {&contact.emails, &contact.urls}) {
        for (const ContactItem& item : *items) {
            const std::string value = cp437(item.value);
            if (slots.placeLineOrMemo(record, value)) continue;
            std::string label = items == &contact.emails ? "Email" : "Web";
            if (!item.label.empty()) label += " (" + cp437(item.label) + ")";
            spill(label, value);
        }
    }
    for (const ContactItem& extra : contact.extras) spill(cp437(extra.label), cp437(extra.value));
    if (!contact.note.empty()) {
        if (!note.empty()) note.addBlankLine();
        note.add(cp437(contact.note), "Note", report);
    }
    imported.card = Card{record, note.note()};
    return imported;
}

}  // namespace quorva::exchange
