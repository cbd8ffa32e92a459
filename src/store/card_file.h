#pragma once
// The open card file: the cards in memory, the names of the data and notes
// files, and what is known of them on disk so that a save replaces only the
// file that was loaded.

#include <chrono>
#include <optional>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "store/journal.h"
#include "store/record_table.h"
#include "store/sync_sidecar.h"

namespace quorva {

struct CardFile {
    RecordTable records;
    int currentRecord = 1;
    int recordCount = 0;
    int recordLimit = 1001;
    bool modified = false;

    std::string dataFileName = "ADDRESS.QVR";
    std::string dataFileBase = "ADDRESS";
    std::string notesFileName = "ADDRESS.qvn";
    std::string lastLoadedName = "nothing";
    std::string typedName = "        ";  // the name dialog's input
    std::string currentDirectory;
    std::string loadedDirectory;

    // Records of an over-long data file beyond the table (kept whole for the next save).
    std::string dataFileTail;
    // A data file that could not be read when opened: saving must not replace it.
    std::string unreadableDataFile;
    // Held while this session is the one writer of its card file; not held when
    // another program had it first (the cards are shown but not written over).
    FileLock cardFileLock;
    // Why the lock could not be taken when the card file was opened.
    std::error_code openingLockError;
    // When this session began: temporaries older than it that lie beside the
    // card file are left over from runs that were cut short.
    std::chrono::system_clock::time_point runStarted = std::chrono::system_clock::now();
    // What the last opening did with a save an earlier run was cut off in.
    JournalOutcome openingJournal = JournalOutcome::None;
    // The data file as loaded or last saved (the file its name resolved to):
    // a save replaces nothing else.
    std::string dataFileOnDiskPath;
    std::optional<FileIdentity> dataFileOnDisk;
    // Length of the data file the "$$L" backup holds, -1 without a good backup.
    long long backupLength = -1;
    // The directory the card file was loaded from: files are written nowhere else.
    std::optional<FileIdentity> loadedDirectoryIdentity;
    // The notes file as the next save writes it, once a change (a new block, a
    // deleted card's note) must reach disk together with the data file.
    std::optional<std::string> notesImage;
    // In a session that does not write its card file: the notes file as it
    // was when the cards were read, and what it was on disk then. The notes
    // shown, changed and saved under a new name are these, whatever the
    // program that writes the card file does to the notes file meanwhile.
    std::optional<std::string> loadedNotes;
    std::optional<FileIdentity> loadedNotesOnDisk;
    // The sync sidecar (BASE.qvs) in step with the cards, one entry per
    // record, those past the table included; nothing when the card file has
    // none or it describes another state of the data file (store/card_sync.h).
    std::optional<SyncSidecar> syncSidecar;
};

}  // namespace quorva
