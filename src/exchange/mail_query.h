#pragma once
// Answers to a mail client's address query: the e-mail addresses of the
// cards that hold a text.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/card.h"
#include "platform/cp437_transliterator.h"
#include "store/record.h"

namespace quorva::exchange {

struct MailQueryEntry {
    std::string address;  // UTF-8
    std::string name;
    std::string other;
};

// `text` is UTF-8 as typed on a command line, trailing blanks ignored. It
// matches a card when one of its lines 1 to 5 or one of its e-mail
// addresses contains it, case and accents aside ("kierkegard" finds
// "Kierkegård"). Every e-mail address of a matching card gives an entry,
// once: those on its lines and memo lines, then those in its note. The
// name is the card's name line and the other field its next line that is
// not blank.
std::vector<MailQueryEntry> queryMail(std::span<const Record> records, const NoteLookup& notes, std::string_view text,
                                      Cp437Transliterator& converter);

// A status line, then "address<TAB>name<TAB>other" per entry, LF-ended.
std::string formatMailQuery(const std::vector<MailQueryEntry>& entries);

}  // namespace quorva::exchange
