#pragma once
// The one way a card file is opened for writing and saved, for the
// full-screen program and the command-line modes alike: the writer's lock,
// a save an earlier run was cut off in finished (or discarded), the backups
// when asked for, and the commit of the pair.

#include <chrono>
#include <optional>
#include <system_error>

#include "platform/atomic_file.h"
#include "store/card_file_commit.h"
#include "store/journal.h"

namespace quorva {

struct CardFileNames;

// Taking a card file to write it, before it is read.
struct CardFileTaken {
    std::error_code lockError;  // the lock could not be taken (EWOULDBLOCK: another program holds it)
    RollForward journal;        // what became of a journal an earlier run left
    bool writer() const { return !lockError; }
};
// Makes `lock` the writer's lock of the card file `names` (kept when it
// already is) and, holding it, deals with a journal an earlier run left and
// removes our temporaries that runs before `runStarted` left behind.
CardFileTaken takeCardFile(const CardFileNames& names, FileLock& lock,
                           std::chrono::system_clock::time_point runStarted);

// Whether the backups ("$$L", "$$N") are made of the pair as it stands
// before the save replaces it.
enum class BackupsFirst { No, Yes };

// What a save does about a journal that is not ours to carry out: stop, or
// (where the user was told of it at opening) write its own over it.
enum class RefusedJournal { Stop, WriteOver };

struct CardFileSave {
    PairContent content;
    // The data file as the caller read it or last saved it (nothing: there
    // was none): a save replaces nothing else.
    std::optional<FileIdentity> dataOnDisk;
    // With notesMustBeAsRead: the notes file as the caller read it (nothing:
    // there was none), the only one the save replaces.
    bool notesMustBeAsRead = false;
    std::optional<FileIdentity> notesOnDisk;
    BackupsFirst backups = BackupsFirst::No;
    RefusedJournal refusedJournal = RefusedJournal::Stop;
};

enum class SaveStatus {
    Saved,           // the new pair is in place and on disk
    Unfinished,      // committed: the next save or opening finishes it (see error)
    NotSaved,        // nothing changed (see error, and journal for a journal that could not be finished)
    InUse,           // another program holds the lock (see error)
    ChangedOnDisk,   // the data file is no longer dataOnDisk, or the notes file notesOnDisk
    JournalRefused,  // a journal that is not ours to carry out stands in the way (RefusedJournal::Stop)
    BackupFailed,    // the backups asked for could not be made (see error)
};
struct SaveResult {
    SaveStatus status = SaveStatus::NotSaved;
    std::error_code error;
    JournalOutcome journal = JournalOutcome::None;  // what became of an earlier run's journal
    std::optional<FileIdentity> dataFile;          // when committed: the new data file
    bool committed() const { return status == SaveStatus::Saved || status == SaveStatus::Unfinished; }
};

// Saves the pair of the card file `names`: takes `lock` when it is not
// already this card file's, finishes an earlier journal, checks the data
// file is the one expected, makes the backups when asked, and commits.
SaveResult saveCardFile(const CardFileNames& names, FileLock& lock, const CardFileSave& save);

}  // namespace quorva
