#include "store/card_file_rename.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file.h"
#include "store/data_file.h"

namespace quorva {

RestoreOutcome restoreOldFile(CardFile& file, const std::string& newBase) {
    // The file belongs to the program that writes it: it is left as it is.
    if (!sessionWritesCardFile(file)) return RestoreOutcome::Done;
    bool failed = false;
    const std::string backup = siblingName(file.dataFileName, "$$L");
    if (fileExists(backup)) {
        // Only a whole backup replaces the file it copied.
        if (file.backupLength < 0 || fileLength(backup) != file.backupLength) return RestoreOutcome::BackupIncomplete;
        if (!renameDurably(resolveName(backup), dataFileTarget(file))) file.modified = true;
        else failed = true;
    }
    // Notes held in memory go with the new name at the save; the old notes
    // file on disk still matches the old data file.
    if (!file.notesImage) {
        // The backup takes the exact name the old notes file had, so that name
        // comes back as it was (or the one notes files are created under). It is
        // looked up as the notes are opened, so that of two names differing only
        // in case the one in use goes along.
        const std::string notesName = siblingName(file.dataFileName, "qvn");
        const bool hadNotes = fileExists(notesName);
        const std::string oldNotes = hadNotes ? resolveName(notesName) : notesName;
        if (hadNotes && moveFile(oldNotes, newBase + ".QVN")) failed = true;
        const std::string notesBackup = siblingName(file.dataFileName, "$$N");
        if (fileExists(notesBackup) && moveFile(notesBackup, oldNotes)) failed = true;
    }
    return failed ? RestoreOutcome::RenameFailed : RestoreOutcome::Done;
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
