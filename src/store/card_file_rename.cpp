#include "store/card_file_rename.h"

#include "platform/files.h"
#include "store/card_file.h"
#include "store/card_file_save.h"
#include "store/data_file.h"

namespace quorva {

std::optional<OldCardFile> oldCardFileOf(const CardFile& file) {
    if (!sessionWritesCardFile(file)) return std::nullopt;
    OldCardFile old;
    old.dataFileName = file.dataFileName;
    old.names = cardFileNamesOf(file);
    old.backupLength = file.backupLength;
    if (old.names.dataTarget == file.dataFileOnDiskPath) old.dataOnDisk = file.dataFileOnDisk;
    return old;
}

RestoreOutcome restoreOldFile(OldCardFile& old) {
    const CardFileNames& names = old.names;
    // The backups are read as they stand at their names: a link put there in
    // the meantime is no backup of ours, and nothing it leads to becomes the card file.
    const long long backupLength = lengthOfRegularFile(names.dataBackup);
    if (backupLength < 0 && !identityOf(names.dataBackup)) return RestoreOutcome::Done;
    // Only a whole backup replaces the file it copied.
    if (old.backupLength < 0 || backupLength != old.backupLength) return RestoreOutcome::BackupIncomplete;
    std::string data, notes;
    if (readOwnedFile(names.dataBackup, data) || static_cast<long long>(data.size()) != backupLength)
        return RestoreOutcome::BackupIncomplete;
    const bool hadNotes = lengthOfRegularFile(names.notesBackup) >= 0;
    if (hadNotes && readOwnedFile(names.notesBackup, notes)) return RestoreOutcome::RenameFailed;
    // Saved like any card file: after a power failure the old file is its
    // pair as saved or its pair as opened, never half of each.
    CardFileSave save;
    save.content.data = {data};
    save.content.notes = hadNotes ? PairFileChange::write({notes}) : PairFileChange::remove();
    save.dataOnDisk = old.dataOnDisk;
    if (saveCardFile(names, old.lock, save).status != SaveStatus::Saved) return RestoreOutcome::RenameFailed;
    // Gone for good, also after a power failure.
    for (const std::string& backup : {names.dataBackup, names.notesBackup}) (void)removeDurably(backup);
    return RestoreOutcome::Done;
}

std::error_code takeNotesAlong(const CardFile& file, const std::string& newBase) {
    // Notes held in memory (changed, or as loaded by a session that does not
    // write the card file) are written under the new name by the next save.
    if (file.notesImage || file.loadedNotes) return {};
    const std::string notesPath = cardFileNamesOf(file).notes;
    if (lengthOfRegularFile(notesPath) < 0) return {};
    std::string notes;
    if (std::error_code error = readOwnedFile(notesPath, notes)) return error;
    return replaceFileAtomically(resolveName(newBase + ".qvn"), notes,
                                 copyModeOf(modeOfFile(notesPath, kPrivateFileMode)));
}

}  // namespace quorva
