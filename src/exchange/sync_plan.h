#pragma once
// The two-way merge between a card file and a vdir (a folder of .vcf files,
// one card each), worked out before anything is written. Cards and files are
// paired by UID; each side is changed or not against the sidecar's entry:
//   - changed in the card file only: its .vcf is rewritten, keeping every
//     property this program does not make of a card;
//   - changed in the folder only: the card takes the file's text;
//   - new on either side: made on the other (a new card gets a new UID);
//   - deleted on either side: deleted on the other, unless the other side
//     changed it since (an edit beats a deletion);
//   - changed on both sides: equal texts are no conflict; otherwise the
//     folder's version keeps the UID and the card file's becomes a new card
//     after it.
// Blank cards are not synced. A card the card file has no UID for that has
// the same text as a file the sidecar does not know is that file's card: so
// a run cut off after writing files and before saving the cards is mended.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/card.h"
#include "exchange/vdir.h"
#include "store/sync_sidecar.h"

namespace quorva::exchange {

// A card of the card file with its sidecar entry (empty for a card never named).
struct SyncCard {
    Card card;
    SyncEntry entry;
};

// A .vcf file of the folder.
struct SyncItem {
    VdirFile file;
    std::string uid;           // "" when the file has none
    std::optional<Card> card;  // its card when read (a file as the sidecar left it is not read)
    std::string problem;       // why it could not be read; such a file is left alone
};

// Reads the files of the folder: a file whose name and bytes are those an
// entry recorded is not read again (it is that entry's card, unchanged).
std::vector<SyncItem> inspectFiles(std::vector<VdirFile> files, const std::vector<SyncCard>& cards,
                                   const std::vector<SyncEntry>& deleted);

struct SyncCounts {
    int cardsAdded = 0, cardsChanged = 0, cardsDeleted = 0;
    int filesAdded = 0, filesChanged = 0, filesDeleted = 0;
    bool operator==(const SyncCounts&) const = default;
};

struct PlannedCard {
    Card card;
    SyncEntry entry;  // as after the sync
    bool added = false;  // made by the sync (from a file, or the card file's side of a conflict)
};

struct FileWrite {
    std::string name;
    std::string bytes;
};

struct SyncPlan {
    std::vector<PlannedCard> cards;  // the card file after the sync, in order
    std::vector<SyncEntry> deleted;  // deleted cards still to be taken to the folder
    std::vector<FileWrite> writes;
    std::vector<std::string> removals;
    SyncCounts counts;
    std::vector<std::string> conflicts;  // names of the cards kept twice (UTF-8)
    std::vector<std::string> notRead;    // "name.vcf (why)"
    std::vector<std::string> steps;      // the plan in words, one line each
    bool cardFileChanged = false;
    int filesBefore = 0;  // readable files of the folder
    int filesAfter = 0;
};

SyncPlan planSync(const std::vector<SyncCard>& cards, const std::vector<SyncEntry>& deleted,
                  const std::vector<SyncItem>& items, const std::function<std::string()>& newUid);

}  // namespace quorva::exchange
