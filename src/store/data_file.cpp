#include "store/data_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/backups.h"
#include "store/card_file.h"
#include "store/card_file_save.h"
#include "store/card_sync.h"
#include "store/notes_image.h"

namespace quorva {

bool inLoadedDirectory(const CardFile& file) {
    if (!file.loadedDirectoryIdentity) return true;  // no file loaded yet: nothing to compare with
    struct stat info{};
    if (::stat(".", &info) != 0 || info.st_nlink == 0) return false;
    return info.st_dev == file.loadedDirectoryIdentity->device && info.st_ino == file.loadedDirectoryIdentity->inode;
}

std::array<std::string_view, 2> cardFilePieces(const CardFile& file) {
    return {file.records.bytes(1, std::max(file.recordCount, 0)), file.dataFileTail};
}

CardFileNames cardFileNamesOf(const CardFile& file) { return cardFileNamesOf(makeBaseName(file.dataFileName)); }

mode_t dataFileMode(const CardFile& file) { return modeOfFile(ownedFileOf(file.dataFileName), kPrivateFileMode); }

bool sessionWritesCardFile(const CardFile& file) { return file.cardFileLock.held(); }

std::string makeBaseName(std::string_view text) {
    std::string base;
    const std::size_t examined = std::min<std::size_t>(text.size(), 8);
    for (std::size_t i = 0; i < examined; ++i) {
        const char ch = upperAscii(text[i]);
        if (ch == '.') break;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_') base += ch;
    }
    return base.empty() ? "ADDRESS" : base;
}

std::string siblingName(std::string_view name, std::string_view extension) {
    const std::size_t keep = name.size() >= 3 ? name.size() - 3 : 0;
    return std::string(name.substr(0, keep)) + std::string(extension);
}

std::string defaultFileContent() {
    std::string content;
    (void)readOwnedFile(ownedFileOf(kDefaultFile), content);
    return content;
}

std::string readDefaultName() {
    touchFile(kDefaultFile);
    std::string name(8, ' ');
    const std::string content = defaultFileContent();
    std::copy_n(content.begin(), std::min<std::size_t>(content.size(), 8), name.begin());
    return name;
}

std::error_code writeDefaultName(const std::string& base) {
    const std::string empty(8, ' ');
    std::string content;
    if (std::error_code error = readOwnedFile(ownedFileOf(kDefaultFile), content)) return error;
    const std::string rest = content.size() > empty.size() ? content.substr(empty.size()) : std::string();
    content = (base + empty).substr(0, empty.size()) + rest;
    return replaceFileAtomically(resolveName(kDefaultFile), content, kPrivateFileMode);
}

void openDataFile(CardFile& file, PendingSyncs* later) {
    file.dataFileBase = makeBaseName(file.dataFileName);
    file.dataFileName = file.dataFileBase + ".QVR";
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    file.dataFileTail.clear();
    file.notesImage.reset();
    file.loadedNotes.reset();
    file.loadedNotesOnDisk.reset();
    file.backupLength = -1;
    touchFile(file.dataFileName);
    const CardFileNames names = cardFileNamesOf(file);
    struct stat directory{};
    if (::stat(".", &directory) == 0)
        file.loadedDirectoryIdentity = FileIdentity{directory.st_dev, directory.st_ino};
    else
        file.loadedDirectoryIdentity.reset();
    // Only the one writer finishes a save that an earlier run was cut off in.
    const CardFileTaken taken = takeCardFile(names, file.cardFileLock, file.runStarted);
    if (!taken.writer()) file.cardFileLock.release();
    file.openingLockError = taken.lockError;
    file.openingJournal = taken.journal.outcome;
    // The records go straight into the table's slots 1..limit + 1; what lies
    // past them (a file longer than the table) into `beyond`.
    const int maxRecords = file.recordLimit + 1;
    const std::span<char> room = file.records.bytes(1, maxRecords);
    std::size_t loaded = 0;
    std::string beyond;
    // A link that is not followed (another user's) holds no cards of ours.
    file.unreadableDataFile =
        !readOwnedFile(names.dataTarget, room, loaded, beyond) ? std::string() : file.dataFileName;
    file.dataFileOnDiskPath = names.dataTarget;
    file.dataFileOnDisk = identityOf(names.dataTarget);
    if (!sessionWritesCardFile(file)) {
        // Read now, with the cards: the notes that go with them.
        file.loadedNotesOnDisk = identityOf(names.notes);
        file.loadedNotes = readNotesImage(names.notes);
    }

    const std::size_t wholeRecords = loaded / kRecordSize;
    file.recordCount = static_cast<int>(wholeRecords);
    // A partial last record is no record: its slot stays zero like the slots after it.
    std::fill(room.begin() + static_cast<std::ptrdiff_t>(wholeRecords * kRecordSize),
              room.begin() + static_cast<std::ptrdiff_t>(loaded), '\0');
    // Records the table cannot hold stay with the session and go back to disk
    // after the table on every save, so an over-long file loses nothing.
    beyond.resize(beyond.size() / kRecordSize * kRecordSize);
    file.dataFileTail = std::move(beyond);
    loadSyncSidecar(file, names.sidecar);

    if (file.recordCount > 0) {
        if (sessionWritesCardFile(file)) (void)writeBackups(file, names, later);  // a failure is reported with the other problems
        file.modified = false;
    } else {
        const Record blank = makeBlankRecord();
        for (int n = 1; n <= kRecordLines; ++n) file.records[2].setLine(n, blank.line(n));
    }
    file.currentRecord = 1;
}

SaveOutcome writeCardFiles(CardFile& file) {
    // A file that could not be read opened as empty: writing the table over it
    // would destroy cards the user has never seen.
    if (!file.unreadableDataFile.empty() && equalIgnoringCase(file.dataFileName, file.unreadableDataFile))
        return SaveOutcome::Failed;
    if (!inLoadedDirectory(file)) return SaveOutcome::DirectoryLost;
    const CardFileNames names = cardFileNamesOf(file);
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    // Written from the table itself: no copy of the whole file is made to save it.
    const std::array<std::string_view, 2> pieces = cardFilePieces(file);
    CardFileSave save;
    save.content.data = {pieces.begin(), pieces.end()};
    const bool sameCardFile = names.dataTarget == file.dataFileOnDiskPath;
    // The notes changed in memory; under a new name, also the notes a session
    // that did not write the card file read with its cards.
    const std::optional<std::string>& notes = file.notesImage || sameCardFile ? file.notesImage : file.loadedNotes;
    if (notes) save.content.notes = notes->empty() ? PairFileChange::remove() : PairFileChange::write({*notes});
    save.dataOnDisk = sameCardFile ? file.dataFileOnDisk : std::nullopt;
    // Notes changed after they were read while another program wrote the
    // card file replace only the notes file they were read from.
    if (sameCardFile && file.notesImage && file.loadedNotes) {
        save.notesMustBeAsRead = true;
        save.notesOnDisk = file.loadedNotesOnDisk;
    }
    // The UIDs of the cards go with them, in their new order.
    const std::optional<std::string> sidecar = sidecarImageFor(file, pieces);
    if (sidecar) save.content.sidecar = PairFileChange::write({*sidecar});
    // The user was told of a journal refused at opening; the save's own
    // journal takes its name, and nothing it names is ever touched.
    save.refusedJournal = RefusedJournal::WriteOver;
    const SaveResult result = saveCardFile(names, file.cardFileLock, save);
    if (result.committed()) {
        // Past the commit point the new pair is what disk holds, or will
        // once the journal is finished: that data file is the one expected.
        file.dataFileOnDiskPath = names.dataTarget;
        file.dataFileOnDisk = result.dataFile;
        file.notesImage.reset();
        // The session writes this card file now: its notes file is its own.
        file.loadedNotes.reset();
        file.loadedNotesOnDisk.reset();
    }
    switch (result.status) {
        case SaveStatus::Saved: file.modified = false; return SaveOutcome::Saved;
        case SaveStatus::InUse: return SaveOutcome::InUse;
        case SaveStatus::ChangedOnDisk: return SaveOutcome::ChangedOnDisk;
        case SaveStatus::Unfinished:
        case SaveStatus::JournalRefused:
        case SaveStatus::NotSaved:
        case SaveStatus::BackupFailed: break;
    }
    return SaveOutcome::Failed;
}

OpeningProblem openingProblemOf(const CardFile& file) {
    if (!file.unreadableDataFile.empty()) return OpeningProblem::Unreadable;
    if (file.openingJournal == JournalOutcome::Refused) return OpeningProblem::JournalRefused;
    if (file.openingJournal == JournalOutcome::Failed) return OpeningProblem::JournalUnfinished;
    if (!sessionWritesCardFile(file)) {
        const std::error_code& error = file.openingLockError;
        if (error == std::errc::operation_would_block || error == std::errc::resource_unavailable_try_again)
            return OpeningProblem::OpenElsewhere;
        const bool denied = error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
        if (error == std::errc::read_only_file_system || (denied && !mayCreateBeside(cardFileNamesOf(file).lock)))
            return OpeningProblem::ReadOnlyDirectory;
        return OpeningProblem::LockRefused;
    }
    if (file.openingJournal == JournalOutcome::Discarded) return OpeningProblem::SaveUndone;
    if (file.recordCount > 0 && file.backupLength < 0) return OpeningProblem::NoBackup;
    if (!file.dataFileTail.empty()) return OpeningProblem::OverLong;
    if (file.openingJournal == JournalOutcome::Finished) return OpeningProblem::SaveFinished;
    return OpeningProblem::None;
}

}  // namespace quorva
