#pragma once
// Cards as vCard 4.0 (RFC 6350), UTF-8 with CRLF line ends.
//
// Besides the properties every address book reads (FN, N, TEL, EMAIL, URL,
// ADR, NOTE), each card carries its nine lines and its note exactly in
// X-QUORVA-LINE1..5, X-QUORVA-MEMO1..4 and X-QUORVA-NOTE (and the link byte
// of a card without a note in X-QUORVA-LINK when it is not the usual 9), so
// that reading the file back gives the same cards byte for byte.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "exchange/card.h"

namespace quorva::exchange {

// The properties the writer makes of a card's lines (besides its X-QUORVA- copy).
inline constexpr std::array<std::string_view, 8> kCardProperties = {"FN",  "N",   "TEL",   "EMAIL",
                                                                    "URL", "ADR", "LABEL", "NOTE"};

// With a `uid`, the card carries it as its UID.
std::string vcardOf(const Card& card, std::string_view uid = {});
// `uids`, when given, has one UID per record.
std::string exportVcard(std::span<const Record> records, const NoteLookup& notes,
                        std::span<const std::string> uids = {});

// The FN a card is exported with: line 1, or the first line that is not blank (CP437).
std::string cardName(const Record& record);

// The lines of a note without trailing spaces and without the blank lines at its end.
std::vector<std::string> noteBody(const NoteText& note);

}  // namespace quorva::exchange
