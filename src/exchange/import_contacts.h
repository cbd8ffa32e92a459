#pragma once
// Contacts from a file of another address book: vCard or CSV, told apart by
// what the text holds.

#include <string>
#include <string_view>

#include "exchange/import_result.h"
#include "platform/cp437_transliterator.h"

namespace quorva::exchange {

struct ImportSettings {
    std::string charset;      // the file's character set as the user names it; "" to tell it from the bytes
    std::string homeCountry;  // ISO 3166 code of the user's own country, left off envelopes; "" unknown
};

// `bytes` as read from the file (input_text.h tells their character set).
// vCard when the first line that is not blank is BEGIN:VCARD; otherwise CSV
// of at least two columns. `converter` may serve many imports: it loads ICU
// once, when text first needs it.
ImportResult importContacts(std::string_view bytes, const ImportSettings& settings, Cp437Transliterator& converter);
// The same with a transliterator of its own.
ImportResult importContacts(std::string_view bytes, const ImportSettings& settings = {});

// Leaves the notes out: what each note held is listed in its card's report
// as dropped, line by line, and the card keeps what fits on it.
void leaveOutNotes(ImportResult& result);

// One line for the user about an import: cards read, cards whose text went
// partly into the note, and what was dropped or skipped, and why.
std::string importSummary(const ImportResult& result);

}  // namespace quorva::exchange
