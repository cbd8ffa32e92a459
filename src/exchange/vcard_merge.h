#pragma once
// A card written over the vCard file it came from: only the properties this
// program makes of a card (FN, N, TEL, EMAIL, URL, ADR, LABEL, NOTE and its
// X-QUORVA- copy) are replaced; PHOTO, BDAY, groups, categories and every
// property it does not know stay as they were, where they were.

#include <optional>
#include <string>
#include <string_view>

#include "exchange/card.h"

namespace quorva::exchange {

// `existing` holds one vCard. The card's properties take the place of the
// first property they replace (or go before END:VCARD); a UID line is added
// when the file has none. Nothing when `existing` is not one vCard.
std::optional<std::string> mergeVcard(std::string_view existing, const Card& card, std::string_view uid);

// `existing` (one vCard) with a UID line after its VERSION; nothing when it
// is not one vCard.
std::optional<std::string> withUid(std::string_view existing, std::string_view uid);

// The UID of the vCard in `text` (its first UID property, even when the
// card is not whole), "" when it has none.
std::string uidOfVcard(std::string_view text);

}  // namespace quorva::exchange
