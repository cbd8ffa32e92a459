#pragma once
// Finding the cards of a sync sidecar again after the card file was changed
// by a program that does not keep the sidecar (an older version, a copy put
// back by hand): first by the same text, then by place inside the stretches
// that differ, then by most fields equal.

#include <span>

#include "store/sync_sidecar.h"

namespace quorva {

struct RematchCounts {
    int byText = 0;
    int byPosition = 0;
    int byFields = 0;
    bool operator==(const RematchCounts&) const = default;
};

struct Rematch {
    // The entries in the order of the cards, stamped `stamp`: a card found
    // nowhere gets an empty entry (a new card); an entry that found no card
    // joins the deleted ones when its card was in a folder.
    SyncSidecar sidecar;
    RematchCounts counts;
};

// `cards` are the digests of the cards as the card file holds them now.
Rematch rematchCards(const SyncSidecar& sidecar, std::span<const CardDigest> cards, CardFileStamp stamp);

}  // namespace quorva
