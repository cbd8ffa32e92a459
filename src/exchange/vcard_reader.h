#pragma once
// Cards from vCard 2.1, 3.0 and 4.0 text (UTF-8 or per-property CHARSET,
// quoted-printable or plain). A card this program exported comes back
// exactly from its X-QUORVA- properties while every property the writer makes
// of its lines (FN, N, TEL, EMAIL, URL, ADR, NOTE) is still what it would
// write from them; any other card, and one changed elsewhere since, is laid
// out from its FN, N, ORG, ADR, TEL, EMAIL, URL and NOTE.

#include <string_view>

#include "exchange/import_context.h"
#include "exchange/import_result.h"

namespace quorva::exchange {

// `text` without a byte order mark.
ImportResult readVcards(std::string_view text, ImportContext& context);

}  // namespace quorva::exchange
