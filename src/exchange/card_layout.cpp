#include "exchange/card_layout.h"

#include <algorithm>

#include "exchange/countries.h"
#include "exchange/postal_lines.h"
#include "exchange/text_codec.h"

namespace quorva::exchange {

namespace {

constexpr auto kCardLineWidth = static_cast<std::size_t>(kLineWidth);

// `line` in pieces of at most `width` characters, cut at a blank where it can.
std::vector<std::string> wrapLine(std::string_view line, std::size_t width) {
    std::vector<std::string> pieces;
    while (line.size() > width) {
        std::size_t cut = line.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        pieces.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    pieces.emplace_back(line);
    return pieces;
}

// Text of a contact as card text, counting the characters without a form.
class Converter {
public:
    Converter(Cp437Transliterator& text, CardReport& report) : text_(text), report_(report) {}
    std::string operator()(std::string_view utf8) {
        const auto characters = decodeUtf8(utf8);
        Cp437Text text = text_.convert(characters ? *characters : std::u32string{});
        report_.replacedCharacters += text.replaced();
        return text.text;
    }
    std::string trimmed(std::string_view utf8) { return std::string(trim((*this)(utf8))); }

private:
    Cp437Transliterator& text_;
    CardReport& report_;
};

std::string labelled(std::string_view label, std::string_view text) {
    return label.empty() ? std::string(text) : std::string(label) + ": " + std::string(text);
}

std::string joinedLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const std::string& line : lines)
        if (!line.empty()) out += (out.empty() ? "" : std::string(separator)) + line;
    return out;
}

// The nine fields of a card, filled from the top.
class Slots {
public:
    int freeLines() const { return kRecordLines - usedLines_; }
    bool placeLine(Record& record, std::string_view text) {
        if (usedLines_ == kRecordLines || text.size() > kCardLineWidth) return false;
        record.setLine(++usedLines_, text);
        return true;
    }
    bool placeMemo(Record& record, std::string_view text) {
        if (usedMemos_ == kMemoLines || text.size() > static_cast<std::size_t>(kMemoWidth)) return false;
        record.setMemo(++usedMemos_, text);
        return true;
    }
    bool placeLineOrMemo(Record& record, std::string_view text) {
        return placeLine(record, text) || placeMemo(record, text);
    }

private:
    int usedLines_ = 0;
    int usedMemos_ = 0;
};

// An address as the lines of an envelope (CP437): the street lines, the
// city line, the country.
struct Envelope {
    std::vector<std::string> street;
    std::string city;
    std::string country;  // empty when it is the user's own
    std::string whole;    // every part, for the note
    bool shortened = false;  // a part was left out of the lines above
};

bool hasParts(const ContactAddress& address) {
    return !address.street.empty() || !address.locality.empty() || !address.region.empty() ||
           !address.postcode.empty() || !address.country.empty();
}

bool isHomeCountry(std::string_view country, std::string_view homeCountry) {
    if (homeCountry.empty()) return false;
    const std::optional<Country> named = countryNamed(country);
    return named && named->code == homeCountry;
}

Envelope envelopeOf(const ContactAddress& address, Converter& cp437, std::string_view homeCountry) {
    Envelope envelope;
    std::string country;
    if (hasParts(address)) {
        for (const std::string& street : address.street)
            if (std::string line = cp437.trimmed(street); !line.empty()) envelope.street.push_back(line);
        country = cp437.trimmed(address.country);
        CityLine city{cp437.trimmed(address.locality), cp437.trimmed(address.region), cp437.trimmed(address.postcode)};
        const CityOrder order = cityOrderOf(country);
        envelope.city = formatCityLine(city, order);
        envelope.whole = joinedLines(envelope.street, ", ");
        for (const std::string* part : {&envelope.city, &country})
            if (!part->empty()) envelope.whole += (envelope.whole.empty() ? "" : ", ") + *part;
        // The region is what an envelope can spare when the line is too long.
        if (envelope.city.size() > kCardLineWidth && !city.region.empty()) {
            city.region.clear();
            envelope.city = formatCityLine(city, order);
            envelope.shortened = true;
        }
    } else {
        // An address given as text: its last city line parts street from country.
        std::vector<std::string> lines;
        for (const std::string& text : address.lines)
            if (std::string line = cp437.trimmed(text); !line.empty()) lines.push_back(line);
        envelope.whole = joinedLines(lines, ", ");
        const PostalAddress read = readAddressLines(lines);
        if (read.hasCity) {
            // The city line as written: its order is the writer's.
            envelope.street = read.street;
            envelope.city = lines[read.street.size()];
            country = read.country;
        } else {
            envelope.street = lines;
        }
    }
    if (!isHomeCountry(country, homeCountry)) envelope.country = country;
    return envelope;
}

// The envelope's lines in `room` lines at most. The city line and the
// country always have their place; street lines too long for a line are
// wrapped, and two short ones share a line when room is short. What is
// still too much is left out, and `shortened` set.
std::vector<std::string> fitEnvelope(Envelope& envelope, int room) {
    std::vector<std::string> street;
    for (const std::string& line : envelope.street)
        for (std::string& piece : wrapLine(line, kCardLineWidth)) street.push_back(piece);
    const std::size_t fixed = (envelope.city.empty() ? 0 : 1) + (envelope.country.empty() ? 0 : 1);
    const auto lines = static_cast<std::size_t>(std::max(room, 0));
    // Joins the last two street lines that fit on one line together.
    while (street.size() + fixed > lines && street.size() > 1) {
        bool joined = false;
        for (std::size_t i = street.size() - 1; i > 0 && !joined; --i) {
            if (street[i - 1].size() + 2 + street[i].size() > kCardLineWidth) continue;
            street[i - 1] += ", " + street[i];
            street.erase(street.begin() + static_cast<long>(i));
            joined = true;
        }
        if (!joined) break;
    }
    std::vector<std::string> out;
    const std::size_t streetRoom = lines > fixed ? lines - fixed : 0;
    if (street.size() > streetRoom) envelope.shortened = true;
    for (std::size_t i = 0; i < street.size() && i < streetRoom; ++i) out.push_back(street[i]);
    for (const std::string* line : {&envelope.city, &envelope.country}) {
        if (line->empty()) continue;
        if (out.size() < lines && line->size() <= kCardLineWidth) out.push_back(*line);
        else envelope.shortened = true;
    }
    return out;
}

// The address that goes on the card: the work address when there is an
// organisation (an address of unknown kind before a home address), else
// the home address; otherwise the first.
std::optional<std::size_t> cardAddress(const std::vector<ContactAddress>& addresses, bool hasOrganisation) {
    const std::vector<AddressKind> preferred =
        hasOrganisation ? std::vector{AddressKind::Work, AddressKind::Unknown} : std::vector{AddressKind::Home, AddressKind::Unknown};
    for (AddressKind kind : preferred)
        for (std::size_t i = 0; i < addresses.size(); ++i)
            if (addresses[i].kind == kind && !addresses[i].empty()) return i;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        if (!addresses[i].empty()) return i;
    return std::nullopt;
}

}  // namespace

void NoteBuilder::add(std::string_view text, std::string_view label, CardReport& report) {
    add(splitLines(text), label, report);
}

void NoteBuilder::add(const std::vector<std::string>& lines, std::string_view label, CardReport& report) {
    std::vector<std::string> pieces;
    for (const std::string& line : lines)
        for (std::string& piece : wrapLine(trimRight(line), kNoteLineWidth)) pieces.push_back(piece);
    const std::size_t room = lines_.size() < static_cast<std::size_t>(kNoteLineCount)
                                 ? static_cast<std::size_t>(kNoteLineCount) - lines_.size()
                                 : 0;
    if (pieces.size() > room) {
        std::vector<std::string> rest(pieces.begin() + static_cast<long>(room), pieces.end());
        std::string text;
        for (const std::string& piece : rest) text += (text.empty() ? "" : " ") + piece;
        report.dropped.push_back(labelled(label, trimRight(text)));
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

ImportedCard layOutContact(const Contact& contact, ImportContext& context) {
    ImportedCard imported;
    CardReport& report = imported.report;
    report.skipped = contact.skipped;
    Converter cp437(context.text, report);
    Record record = makeBlankRecord();
    record.setLine(3, "");
    Slots slots;
    NoteBuilder note;
    auto spill = [&](std::string_view label, std::string_view text) {
        note.add(labelled(label, text), label, report);
        report.spilled.emplace_back(label);
    };

    std::string name = cp437.trimmed(contact.name);
    std::string organisation = cp437.trimmed(contact.organisation);
    // An organisation without a person is addressed by its own name, once.
    if (name.empty()) std::swap(name, organisation);
    if (organisation == name) organisation.clear();
    slots.placeLine(record, name.substr(0, std::min(name.size(), kCardLineWidth)));
    if (name.size() > kCardLineWidth) spill("Name", name);

    const std::optional<std::size_t> chosen = cardAddress(contact.addresses, !organisation.empty());
    // A home address is not written under the organisation's name.
    const bool organisationOnCard =
        !organisation.empty() && (!chosen || contact.addresses[*chosen].kind != AddressKind::Home);
    if (organisationOnCard && !slots.placeLine(record, organisation)) spill("Organisation", organisation);
    auto addressLabel = [&](const ContactAddress& address) {
        const std::string label = cp437.trimmed(address.label);
        return label.empty() ? std::string("Address") : "Address (" + label + ")";
    };
    if (chosen) {
        const ContactAddress& address = contact.addresses[*chosen];
        Envelope envelope = envelopeOf(address, cp437, context.homeCountry);
        for (const std::string& line : fitEnvelope(envelope, slots.freeLines())) slots.placeLine(record, line);
        if (envelope.shortened) spill(addressLabel(address), envelope.whole);
    }
    if (!organisation.empty() && !organisationOnCard && !slots.placeMemo(record, organisation))
        spill("Organisation", organisation);
    for (std::size_t a = 0; a < contact.addresses.size(); ++a) {
        if (chosen && a == *chosen) continue;
        const ContactAddress& address = contact.addresses[a];
        if (address.empty()) continue;
        spill(addressLabel(address), envelopeOf(address, cp437, context.homeCountry).whole);
    }

    for (const ContactItem& phone : contact.phones) {
        const std::string number = cp437.trimmed(phone.value);
        const std::string label = cp437.trimmed(phone.label);
        const std::string withLabel = label.empty() ? number : label + " " + number;
        if (slots.placeLineOrMemo(record, withLabel)) continue;
        if (!label.empty() && slots.placeLineOrMemo(record, number)) continue;
        spill(label.empty() ? "Phone" : "Phone (" + label + ")", number);
    }
    for (const auto* items : {&contact.emails, &contact.urls}) {
        for (const ContactItem& item : *items) {
            const std::string value = cp437.trimmed(item.value);
            if (slots.placeLineOrMemo(record, value)) continue;
            std::string label = items == &contact.emails ? "Email" : "Web";
            if (!item.label.empty()) label += " (" + cp437.trimmed(item.label) + ")";
            spill(label, value);
        }
    }
    for (const ContactItem& extra : contact.extras) spill(cp437.trimmed(extra.label), cp437(extra.value));
    if (!contact.note.empty()) {
        if (!note.empty()) note.addBlankLine();
        note.add(cp437(contact.note), "Note", report);
    }
    imported.card = Card{record, note.note()};
    return imported;
}

}  // namespace quorva::exchange
