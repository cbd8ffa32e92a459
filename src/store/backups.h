#pragma once
// The backups of a card file: "$$L" a link to (or copy of) the data file as
// it stands, "$$N" a copy of the notes file (written in place, so never a link).

#include <optional>
#include <string>
#include <system_error>

namespace quorva {

class PendingSyncs;

struct CardFile;
struct CardFileNames;

struct BackupNames {
    std::string dataTarget;   // the data file (the file its name resolves to)
    std::string notes;        // the notes file
    std::string dataBackup;   // BASE.$$L
    std::string notesBackup;  // BASE.$$N
};

// Whether a data file too short to hold one whole record is backed up.
enum class ShortDataFile { BackUp, Skip };

struct BackupResult {
    std::error_code error;
    // The length of the data file "$$L" now holds; nothing when no data backup was made.
    std::optional<long long> dataLength;
};

// Writes both backups; a missing data file is no error and makes none. With
// `later`, their syncs are left to it: until it has run, nothing may count on
// the backups.
BackupResult writeBackupsOf(const BackupNames& names, ShortDataFile shortFile, PendingSyncs* later = nullptr);
// The backups of the open card file, whose files are `names`; records the
// length "$$L" holds in backupLength, or -1 unless both backups were made.
std::error_code writeBackups(CardFile& file, const CardFileNames& names, PendingSyncs* later = nullptr);
// Removes "$$L" and "$$N"; nothing in a session that does not write the card file.
void deleteBackups(const CardFile& file);

}  // namespace quorva
