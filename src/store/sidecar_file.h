#pragma once
// The sync sidecar of a card file read from disk: as it stands when it is in
// step with the data file (the session's own), or, for the command-line
// modes, found again card by card when its stamp is that of another state of
// the data file.

#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "store/record.h"
#include "store/sync_rematch.h"
#include "store/sync_sidecar.h"

namespace quorva {

struct SidecarOfCards {
    SyncSidecar sidecar;  // one entry per card (all empty when there was no sidecar)
    bool found = false;   // the card file had a sidecar
    // The data file was changed by a program that did not keep the sidecar:
    // how its cards were found again.
    std::optional<RematchCounts> rematched;
};

// The digests of `records`, whose notes are the blocks of `notesImage`.
std::vector<CardDigest> digestsOfCards(std::span<const Record> records, const std::string& notesImage);

// Reads the sidecar `name` for the cards `records`. A sidecar that is not one
// this program wrote is an error, with `problem` saying where: it is never
// passed over, since new UIDs for every card would double them in the folder.
std::error_code readSidecarOf(const std::string& name, std::span<const Record> records, const std::string& notesImage,
                              SidecarOfCards& result, std::string& problem);

// The sidecar `name` when it is one this program wrote for exactly the
// `cards` cards of the data file that holds `pieces`; nothing when there is
// none, it cannot be read as the user's own, or it describes another state.
std::optional<SyncSidecar> sidecarInStep(const std::string& name, std::size_t cards,
                                         std::span<const std::string_view> pieces);

// The sidecar `name` once `added` new cards follow `records`, for the data
// file that then holds `after`: nothing when there is none, or when it
// describes another state of the data file (the next sync finds the cards
// again).
std::optional<std::string> sidecarWithCardsAdded(const std::string& name, std::span<const Record> records,
                                                 std::size_t added, std::span<const std::string_view> after);

}  // namespace quorva
