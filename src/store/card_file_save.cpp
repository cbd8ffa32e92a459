#include "store/card_file_save.h"

#include <unistd.h>

#include "store/backups.h"
#include "store/card_file_names.h"
#include "store/stale_temporaries.h"

namespace quorva {

namespace {

std::error_code holdLock(const CardFileNames& names, FileLock& lock) {
    if (lock.locks(names.lock)) return {};
    FileLock taken;
    if (std::error_code error = FileLock::acquire(names.lock, taken)) return error;
    lock = std::move(taken);
    return {};
}

}  // namespace

CardFileTaken takeCardFile(const CardFileNames& names, FileLock& lock,
                           std::chrono::system_clock::time_point runStarted) {
    CardFileTaken taken;
    if ((taken.lockError = holdLock(names, lock))) return taken;
    taken.journal = rollForwardJournal(names);
    // A refused journal's temporaries are left with it.
    if (taken.journal.outcome != JournalOutcome::Refused) removeStaleTemporaries(names, runStarted);
    return taken;
}

SaveResult saveCardFile(const CardFileNames& names, FileLock& lock, const CardFileSave& save) {
    SaveResult result;
    if ((result.error = holdLock(names, lock))) {
        // Any other failure (a directory this user may not write to) is no program's doing.
        const bool held = result.error == std::errc::operation_would_block ||
                          result.error == std::errc::resource_unavailable_try_again;
        result.status = held ? SaveStatus::InUse : SaveStatus::NotSaved;
        return result;
    }
    const RollForward journal = rollForwardJournal(names);
    result.journal = journal.outcome;
    // Never carried out; written over only where the caller says so. Our
    // commit replaces the name itself, never what a link there points at.
    if (journal.outcome == JournalOutcome::Refused && save.refusedJournal == RefusedJournal::Stop) {
        result.status = SaveStatus::JournalRefused;
        return result;
    }
    if (journal.outcome == JournalOutcome::Failed) {
        result.error = journal.error;
        return result;
    }
    // Another program (or the user) replaced the file since it was read or
    // saved: writing over it would lose that change without a word.
    if (identityOf(names.dataTarget) != save.dataOnDisk ||
        (save.notesMustBeAsRead && identityOf(names.notes) != save.notesOnDisk)) {
        result.status = SaveStatus::ChangedOnDisk;
        return result;
    }
    if (save.backups == BackupsFirst::Yes) {
        if ((result.error = writeBackupsOf({names.dataTarget, names.notes, names.dataBackup, names.notesBackup},
                                           ShortDataFile::Skip)
                                .error)) {
            result.status = SaveStatus::BackupFailed;
            return result;
        }
    }
    const CommitResult commit = commitPair(names, save.content);
    // A refused journal written over: a commit of the data file alone makes
    // no journal of its own to take its name, so it goes once the save is done.
    if (journal.outcome == JournalOutcome::Refused && commit.stage == CommitStage::Finished)
        ::unlink(names.journal.c_str());
    result.error = commit.error;
    result.dataFile = commit.dataFile;
    result.status = commit.stage == CommitStage::Finished    ? SaveStatus::Saved
                    : commit.stage == CommitStage::Committed ? SaveStatus::Unfinished
                                                             : SaveStatus::NotSaved;
    return result;
}

}  // namespace quorva
