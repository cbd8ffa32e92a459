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
    if (!fileExists(names.dataBackup)) return RestoreOutcome::Done;
    // Only a whole backup replaces the file it copied.
    if (old.backupLength < 0 || fileLength(names.dataBackup) != old.backupLength) return RestoreOutcome::BackupIncomplete;
    std::string data, notes;
    if (readFileInto(names.dataBackup, data)) return RestoreOutcome::RenameFailed;
    const bool hadNotes = fileExists(names.notesBackup);
    if (hadNotes && readFileInto(names.notesBackup, notes)) return RestoreOutcome::RenameFailed;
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
    // Notes held in memory are written under the new name by the next save.
    if (file.notesImage) return {};
    const std::string notesName = siblingName(file.dataFileName, "qvn");
    if (!fileExists(notesName)) return {};
    std::string notes;
    if (std::error_code error = readFileInto(notesName, notes)) return error;
    return replaceFileAtomically(resolveName(newBase + ".qvn"), notes,
                                 modeOfFile(resolveName(notesName), kPrivateFileMode));
}

}  // namespace quorva
