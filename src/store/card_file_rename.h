#pragma once
// The open card file saved under a new name: what happens to the files of
// the old name.

#include <optional>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "store/card_file_names.h"

namespace quorva {

struct CardFile;

// The card file as it stood before it took a new name at quit time, to be
// put back once the cards are saved under the new name: its names, what the
// session knew of it, and (from the moment it takes the new name) its lock,
// so that no other program opens it before it is put back.
struct OldCardFile {
    std::string dataFileName;
    CardFileNames names;
    long long backupLength = -1;
    std::optional<FileIdentity> dataOnDisk;
    FileLock lock;
};
// The open card file as an old file; nothing in a session that does not
// write it (its files are another program's).
std::optional<OldCardFile> oldCardFileOf(const CardFile& file);

enum class RestoreOutcome { Done, BackupIncomplete, RenameFailed };

// After the cards were saved under a new name at quit time: the old file
// goes back to its state at opening (or at the last "Save File and
// Continue") from its "$$L" and "$$N" backups, data and notes together, and
// the backups go. A file without a "$$L" backup has nothing to go back to
// and is left as it is.
RestoreOutcome restoreOldFile(OldCardFile& old);
// The open file takes a new name and stays open: the notes file is copied to
// the new name so that the note links find their notes. The old file keeps its own.
std::error_code takeNotesAlong(const CardFile& file, const std::string& newBase);

}  // namespace quorva
