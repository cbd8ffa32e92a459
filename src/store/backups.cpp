#include "store/backups.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/card_file_names.h"
#include "store/data_file.h"
#include "store/record.h"

namespace quorva {

BackupResult writeBackupsOf(const BackupNames& names, ShortDataFile shortFile, PendingSyncs* later) {
    BackupResult result;
    const long long dataLength = lengthOfRegularFile(names.dataTarget);
    if (dataLength < 0) return result;
    if (shortFile == ShortDataFile::Skip && dataLength < kRecordSize) return result;
    // A copy is readable by no more users than its source, and only by its owner.
    const mode_t mode = copyModeOf(modeOfFile(names.dataTarget, kPrivateFileMode));
    if ((result.error = backupFile(names.dataTarget, names.dataBackup, mode, later))) return result;
    result.dataLength = dataLength;
    // A link at the notes' name that is not followed is no notes file of ours.
    if (lengthOfRegularFile(names.notes) < 0) {
        // A notes backup of an earlier session would not go with this data file.
        if (lengthOfRegularFile(names.notesBackup) >= 0) result.error = removeFile(names.notesBackup);
        return result;
    }
    // Notes are written in place, so their backup is a copy, not a link.
    std::string notes;
    if ((result.error = readOwnedFile(names.notes, notes))) return result;
    result.error = replaceFileAtomically(names.notesBackup, notes, copyModeOf(modeOfFile(names.notes, kPrivateFileMode)),
                                         LinkHandling::ReplaceLink, later);
    return result;
}

std::error_code writeBackups(CardFile& file, const CardFileNames& names, PendingSyncs* later) {
    file.backupLength = -1;
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    const BackupResult result =
        writeBackupsOf({names.dataTarget, names.notes, names.dataBackup, names.notesBackup}, ShortDataFile::BackUp, later);
    // The pair counts only whole: a "$$N" left from an earlier session would
    // not match the cards' note links.
    if (result.dataLength && !result.error) file.backupLength = *result.dataLength;
    return result.error;
}

void deleteBackups(const CardFile& file) {
    // The backups of a file another program writes are that program's.
    if (!sessionWritesCardFile(file)) return;
    for (std::string_view extension : {"$$L", "$$N"}) {
        const std::string name = siblingName(file.dataFileName, extension);
        if (fileExists(name)) (void)removeFile(name);
    }
}

}  // namespace quorva
