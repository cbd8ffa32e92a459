#pragma once
// The open card file saved under a new name: what happens to the files of
// the old name.

#include <string>
#include <system_error>

namespace quorva {

struct CardFile;

enum class RestoreOutcome { Done, BackupIncomplete, RenameFailed };

// Saving under a new name at quit time: the old file goes back to its state at
// opening (or at the last "Save File and Continue") from its "$$L" backup, and
// the notes as they are now go with the new name. Nothing in a session that
// does not write the card file.
RestoreOutcome restoreOldFile(CardFile& file, const std::string& newBase);
// The open file takes a new name and stays open: the notes file is copied to
// the new name so that the note links find their notes. The old file keeps its own.
std::error_code takeNotesAlong(const CardFile& file, const std::string& newBase);

}  // namespace quorva
