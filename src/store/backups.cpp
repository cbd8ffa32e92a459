#include "store/backups.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/data_file.h"
#include "store/record.h"

namespace quorva {

BackupResult writeBackupsOf(const BackupNames& names, ShortDataFile shortFile, PendingSyncs* later) {
    BackupResult result;
    const std::optional<FileIdentity> data = identityOf(names.dataTarget);
    if (!data) return result;
    if (shortFile == ShortDataFile::Skip && data->size < kRecordSize) return result;
    const mode_t mode = modeOfFile(names.dataTarget, kPrivateFileMode);
    if ((result.error = backupFile(names.dataTarget, names.dataBackup, mode, later))) return result;
    result.dataLength = static_cast<long long>(data->size);
    if (!fileExists(names.notes)) {
        // A notes backup of an earlier session would not go with this data file.
        if (fileExists(names.notesBackup)) result.error = removeFile(names.notesBackup);
        return result;
    }
    // Notes are written in place, so their backup is a copy, not a link.
    std::string notes;
    if ((result.error = readFileInto(names.notes, notes))) return result;
    result.error = replaceFileAtomically(names.notesBackup, notes, mode, LinkHandling::ReplaceLink, later);
    return result;
}

std::error_code writeBackups(CardFile& file, PendingSyncs* later) {
    file.backupLength = -1;
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    const BackupNames names{dataFileTarget(file), file.notesFileName,
                            resolveName(siblingName(file.dataFileName, "$$L")),
                            resolveName(siblingName(file.dataFileName, "$$N"))};
    const BackupResult result = writeBackupsOf(names, ShortDataFile::BackUp, later);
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
