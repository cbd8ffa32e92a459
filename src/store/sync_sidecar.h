#pragma once
// The sync sidecar BASE.qvs beside a card file: what a sync with a folder of
// vCard files (one per card) needs to know of each card and that the card
// file itself has no room for. One entry per card in card-file order: the
// card's UID, a digest of its text when the entry was last written (lines,
// memos and note text; never the link byte or the card's place), the .vcf
// file it was last written to and a hash of that file's bytes then. Cards
// deleted here since the last sync are listed after them, and a stamp tells
// which state of the data file the entries describe: a data file changed by a
// program that does not keep the sidecar shows by its stamp.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace quorva {

// The nine text fields of a card and its note.
constexpr int kDigestFields = kRecordLines + kMemoLines + 1;

struct CardDigest {
    std::uint64_t text = 0;                          // the whole text
    std::array<std::uint32_t, kDigestFields> fields{};  // each field, trailing blanks aside
    bool operator==(const CardDigest&) const = default;
};

// `noteBlock` is the card's block of the notes file (empty when it has none):
// a blank note is the same text as none.
CardDigest digestOfCard(const Record& record, std::string_view noteBlock);
// Whether `field` of a digest (0-based) holds only blanks.
bool isBlankField(const CardDigest& digest, int field);
// A card with no text (blanks, zero bytes, the "[Blank Record]" marker) and
// no note text: nothing to sync.
bool isBlankCard(const Record& record, std::string_view noteBlock);

struct SyncEntry {
    std::string uid;                   // "" until a sync or an export names the card
    std::optional<CardDigest> digest;  // with the UID: the card's text then
    std::string vcfName;               // "" until a sync wrote the card to a folder
    std::optional<std::uint64_t> vcfHash;  // that file's bytes as the sync left them
    bool operator==(const SyncEntry&) const = default;
};

struct CardFileStamp {
    std::uint64_t length = 0;
    std::uint64_t hash = 0;
    bool operator==(const CardFileStamp&) const = default;
};
// The stamp of a data file whose whole records are these bytes.
CardFileStamp stampOfCards(std::span<const std::string_view> pieces);

struct SyncSidecar {
    CardFileStamp stamp;
    std::vector<SyncEntry> entries;  // one per card, in card-file order
    std::vector<SyncEntry> deleted;  // cards with a UID deleted here since the last sync
    bool operator==(const SyncSidecar&) const = default;
};


std::string encodeSidecar(const SyncSidecar& sidecar);
// The sidecar, or nothing when the text is not one this program wrote
// (`problem` then says where).
std::optional<SyncSidecar> decodeSidecar(std::string_view text, std::string& problem);
// A name a .vcf file of a folder may have: no path, no control bytes.
bool isPlainFileName(std::string_view name);

}  // namespace quorva
