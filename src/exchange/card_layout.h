#pragma once
// A contact laid out on a card the way a person addresses an envelope: the
// name; the organisation, when the card's address is not a home address;
// the street lines; the city line in the country's order; the country, when
// it is not the user's own. One address goes on the card (the work address
// when there is an organisation, else the home address), never parts of two.
// Phones, e-mail and web addresses take the lines left, then the memo lines.
// Whatever has no room goes into the note, labelled; what the note cannot
// hold is reported as dropped.

#include <optional>
#include <string>
#include <vector>

#include "exchange/contact.h"
#include "exchange/import_context.h"
#include "exchange/import_result.h"

namespace quorva::exchange {

ImportedCard layOutContact(const Contact& contact, ImportContext& context);

// Builds a note of 21 lines of 75 characters from labelled pieces of CP437
// text, wrapping long lines at a blank where it can.
class NoteBuilder {
public:
    // Appends `lines`, each wrapped to the note's width; `label` names them
    // in the report when they do not all fit.
    void add(const std::vector<std::string>& lines, std::string_view label, CardReport& report);
    // The same for text whose lines are separated by '\n' (text that holds
    // no byte 10 of its own: converted from elsewhere).
    void add(std::string_view text, std::string_view label, CardReport& report);
    void addBlankLine();
    bool empty() const { return lines_.empty(); }
    // The note, or nothing when no text was added.
    std::optional<NoteText> note() const;

private:
    std::vector<std::string> lines_;
};

}  // namespace quorva::exchange
