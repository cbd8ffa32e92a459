#pragma once
// Changing the drive and directory.

namespace quorva {

struct SessionState;

// True when the open file was left through the save/quit choice (saved, or its
// changes dropped and its backups removed): it has to be read again.
bool changeDirectory(SessionState& s);

}  // namespace quorva
