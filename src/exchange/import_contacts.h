#pragma once
// Contacts from a file of another address book: vCard or CSV, told apart by
// what the text holds.

#include <string_view>

#include "exchange/import_result.h"

namespace quorva::exchange {

// `text` as read from the file (a UTF-8 byte order mark is allowed). vCard
// when its first line that is not blank is BEGIN:VCARD; otherwise it must be
// UTF-8 CSV of at least two columns.
ImportResult importContacts(std::string_view text);

// One line for the user about an import: cards read, cards whose text went
// partly into the note, and what was dropped or skipped, and why.
std::string importSummary(const ImportResult& result);

}  // namespace quorva::exchange
