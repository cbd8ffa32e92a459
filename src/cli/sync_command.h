#pragma once
// --sync-vdir: a card file kept in step with a vdir, a folder of vCard
// files (one card each) that vdirsyncer carries to and from a CardDAV server
// and that khard and other address books read. This program never speaks to
// the server itself.

#include <string>
#include <vector>

namespace quorva::exchange {

// The exit status when another program holds the card file (EX_TEMPFAIL):
// nothing was changed, and the same command can simply be run again later.
constexpr int kExitLocked = 75;

// DIR [CARDFILE] [--dry-run] [--force-delete]
int syncCommand(const std::vector<std::string>& arguments);

}  // namespace quorva::exchange
