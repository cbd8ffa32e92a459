/*
 * Keeps the sync sidecar's entries in step with the card slots, one entry per card held. Loading
 * checks the sidecar against the cards, and each add, delete or exchange moves entries as the
 * cards move. A save encodes the sidecar only while the counts still match, and with no sidecar
 * every call does nothing.
 */
#include "store/card_sync.h"

#include <algorithm>

#include "store/card_file.h"
#include "store/data_file.h"
#include "store/sidecar_file.h"

namespace quorva {

namespace {

// Entries of the records 1..recordCount and of the records kept past the table.
std::size_t cardsHeld(const CardFile& file) {
    // A negative recordCount counts as none, and only whole tail records count: recordCount 3 and
    // a two-record tail give 5.
    return static_cast<std::size_t>(std::max(file.recordCount, 0)) + file.dataFileTail.size() / kRecordSize;
}

}  // namespace

void loadSyncSidecar(CardFile& file, const std::string& sidecarPath) {
    file.syncSidecar = sidecarInStep(sidecarPath, cardsHeld(file), cardFilePieces(file));
}

void syncCardsAdded(CardFile& file, int slot, int count) {
    if (!file.syncSidecar || count <= 0) return;
    std::vector<SyncEntry>& entries = file.syncSidecar->entries;
    // Slot 1 inserts at index 0, slot 0 or less also at the front, and slots past the end append:
    // slot 9 with four entries inserts at index 4.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(slot - 1, 0)), entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(count), SyncEntry{});
}

void syncCardRemoved(CardFile& file, int slot) {
    if (!file.syncSidecar) return;
    std::vector<SyncEntry>& entries = file.syncSidecar->entries;
    if (slot < 1 || static_cast<std::size_t>(slot) > entries.size()) return;
    const auto entry = entries.begin() + (slot - 1);
    // Only an entry with a vcfHash is kept for the next sync; others are dropped.
    if (entry->vcfHash) file.syncSidecar->deleted.push_back(std::move(*entry));
    entries.erase(entry);
}

void syncCardsExchanged(CardFile& file, int slot) {
    if (!file.syncSidecar) return;
    std::vector<SyncEntry>& entries = file.syncSidecar->entries;
    if (slot < 1 || static_cast<std::size_t>(slot) >= entries.size()) return;
    std::swap(entries[static_cast<std::size_t>(slot - 1)], entries[static_cast<std::size_t>(slot)]);
}

std::optional<std::string> sidecarImageFor(const CardFile& file, std::span<const std::string_view> pieces) {
    // A count that no longer matches writes nothing; the stamp is set on a copy.
    if (!file.syncSidecar || file.syncSidecar->entries.size() != cardsHeld(file)) return std::nullopt;
    SyncSidecar sidecar = *file.syncSidecar;
    sidecar.stamp = stampOfCards(pieces);
    return encodeSidecar(sidecar);
}

}  // namespace quorva
