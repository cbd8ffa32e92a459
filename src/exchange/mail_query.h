#pragma once
// Answers to a mail client's address query: the e-mail addresses on the
// cards whose lines contain a text, found as the program's search finds.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace quorva::exchange {

struct MailQueryEntry {
    std::string address;  // UTF-8
    std::string name;
    std::string other;
};

// `text` is UTF-8 as typed on a command line; it matches a card when one of
// its lines 1 to 5 contains it, a-z and A-Z alike, trailing blanks of the
// text ignored. Every e-mail address on the lines and memo lines of a
// matching card gives an entry; the name is the card's name line and the
// other field its next line that is not blank.
std::vector<MailQueryEntry> queryMail(std::span<const Record> records, std::string_view text);

// A status line, then "address<TAB>name<TAB>other" per entry, LF-ended.
std::string formatMailQuery(const std::vector<MailQueryEntry>& entries);

}  // namespace quorva::exchange
