#pragma once
// The sync sidecar of the open card file, kept in step with its cards: every
// operation that adds, removes or moves cards moves their entries with them,
// so that a card keeps its UID through sorts, inserts and deletions. Nothing
// is kept when the card file has no sidecar, or one that describes another
// state of the data file (the next sync finds its cards again).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorva {

struct CardFile;

// Reads the sidecar at `sidecarPath` (BASE.qvs of the data file just loaded).
void loadSyncSidecar(CardFile& file, const std::string& sidecarPath);
// `count` new cards from slot `slot` on (1-based); the cards there moved down.
void syncCardsAdded(CardFile& file, int slot, int count);
// The card of slot `slot` is deleted: a card that was in a folder is
// remembered, so that the next sync deletes it there too.
void syncCardRemoved(CardFile& file, int slot);
// The cards of slots `slot` and `slot` + 1 changed places.
void syncCardsExchanged(CardFile& file, int slot);
// The sidecar to write beside the data file that holds `pieces`, when one is
// kept and it has an entry for each of their records.
std::optional<std::string> sidecarImageFor(const CardFile& file, std::span<const std::string_view> pieces);

}  // namespace quorva
