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
#include "store/card_file_commit.h"
#include "store/card_sync.h"

namespace quorva {

namespace {

// Makes this session the writer of the file `target`, unless it already is.
bool holdWriterLock(CardFile& file, const std::string& target) {
    const std::string lockName = writerLockName(target);
    if (file.cardFileLock.locks(lockName)) return true;
    FileLock lock;
    if (FileLock::acquire(lockName, lock)) return false;
    file.cardFileLock = std::move(lock);
    return true;
}

}  // namespace

bool inLoadedDirectory(const CardFile& file) {
    if (!file.loadedDirectoryIdentity) return true;  // no file loaded yet: nothing to compare with
    struct stat info{};
    if (::stat(".", &info) != 0 || info.st_nlink == 0) return false;
    return info.st_dev == file.loadedDirectoryIdentity->device && info.st_ino == file.loadedDirectoryIdentity->inode;
}

std::array<std::string_view, 2> cardFilePieces(const CardFile& file) {
    return {file.records.bytes(1, std::max(file.recordCount, 0)), file.dataFileTail};
}

std::string cardFileTarget(const std::string& name) {
    return writeTargetOf(resolveName(name), LinkHandling::WriteThroughLink);
}

std::string dataFileTarget(const CardFile& file) { return cardFileTarget(file.dataFileName); }

std::string writerLockName(const std::string& target) { return siblingName(target, "$$K"); }

std::string journalFileName(const CardFile& file) { return siblingName(file.dataFileName, "$$J"); }

mode_t dataFileMode(const CardFile& file) { return modeOfFile(dataFileTarget(file), kPrivateFileMode); }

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

std::string readDefaultName() {
    touchFile(kDefaultFile);
    std::string name(8, ' ');
    const std::string content = readWholeFile(kDefaultFile);
    std::copy_n(content.begin(), std::min<std::size_t>(content.size(), 8), name.begin());
    return name;
}

std::error_code writeDefaultName(const std::string& base) {
    const std::string empty(8, ' ');
    std::string content;
    if (std::error_code error = readFileInto(kDefaultFile, content)) return error;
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
    file.backupLength = -1;
    touchFile(file.dataFileName);
    const std::string target = dataFileTarget(file);
    struct stat directory{};
    if (::stat(".", &directory) == 0)
        file.loadedDirectoryIdentity = FileIdentity{directory.st_dev, directory.st_ino};
    else
        file.loadedDirectoryIdentity.reset();
    // Only the one writer finishes a save that an earlier run was cut off in.
    if (holdWriterLock(file, target))
        (void)rollForwardJournal(journalFileName(file), target, resolveName(file.notesFileName));
    else
        file.cardFileLock.release();
    // The records go straight into the table's slots 1..limit + 1; what lies
    // past them (a file longer than the table) into `beyond`.
    const int maxRecords = file.recordLimit + 1;
    const std::span<char> room = file.records.bytes(1, maxRecords);
    std::size_t loaded = 0;
    std::string beyond;
    file.unreadableDataFile = !readFileInto(file.dataFileName, room, loaded, beyond) ? std::string() : file.dataFileName;
    file.dataFileOnDiskPath = target;
    file.dataFileOnDisk = identityOf(target);

    const std::size_t wholeRecords = loaded / kRecordSize;
    file.recordCount = static_cast<int>(wholeRecords);
    // A partial last record is no record: its slot stays zero like the slots after it.
    std::fill(room.begin() + static_cast<std::ptrdiff_t>(wholeRecords * kRecordSize),
              room.begin() + static_cast<std::ptrdiff_t>(loaded), '\0');
    // Records the table cannot hold stay with the session and go back to disk
    // after the table on every save, so an over-long file loses nothing.
    beyond.resize(beyond.size() / kRecordSize * kRecordSize);
    file.dataFileTail = std::move(beyond);
    loadSyncSidecar(file);

    if (file.recordCount > 0) {
        if (sessionWritesCardFile(file)) (void)writeBackups(file, later);  // a failure is reported with the other problems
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
    const std::string target = dataFileTarget(file);
    if (!holdWriterLock(file, target)) return SaveOutcome::InUse;
    file.notesFileName = siblingName(file.dataFileName, "qvn");
    const std::string notesName = resolveName(file.notesFileName);
    if (rollForwardJournal(journalFileName(file), target, notesName)) return SaveOutcome::Failed;
    // Another program (or the user) replaced the file since it was read or
    // saved here: writing over it would lose that change without a word.
    const std::optional<FileIdentity> expected =
        target == file.dataFileOnDiskPath ? file.dataFileOnDisk : std::optional<FileIdentity>{};
    if (identityOf(target) != expected) return SaveOutcome::ChangedOnDisk;

    const mode_t mode = modeOfFile(target, kPrivateFileMode);
    // Written from the table itself: no copy of the whole file is made to save it.
    const std::array<std::string_view, 2> pieces = cardFilePieces(file);
    std::optional<FileIdentity> written;
    if (file.notesImage) {
        CardFilesUpdate update{target, {pieces.begin(), pieces.end()}, mode,
                               notesName, std::nullopt, journalFileName(file)};
        if (!file.notesImage->empty()) update.notesContent = *file.notesImage;
        FileIdentity identity;
        const std::error_code error = commitCardFiles(update, identity);
        if (identity.inode != 0) written = identity;  // committed: the new pair is what disk holds
        if (written) file.notesImage.reset();
        if (error) {
            // Past the commit point the journal puts the new data file in
            // place at the latest at the next save: that file is the one expected.
            if (written) {
                file.dataFileOnDiskPath = target;
                file.dataFileOnDisk = written;
            }
            return SaveOutcome::Failed;
        }
    } else {
        const TemporaryFile data = writeTemporaryBeside(target, pieces, mode);
        if (data.error) return SaveOutcome::Failed;
        written = identityOf(data.path);
        if (std::error_code error = renameDurably(data.path, target)) {
            if (::access(data.path.c_str(), F_OK) == 0) {
                ::unlink(data.path.c_str());
                return SaveOutcome::Failed;
            }
            // Renamed, only the directory could not be synced: this is the file on disk now.
            file.dataFileOnDiskPath = target;
            file.dataFileOnDisk = written;
            return SaveOutcome::Failed;
        }
    }
    file.dataFileOnDiskPath = target;
    file.dataFileOnDisk = written ? written : identityOf(target);
    file.modified = false;
    return SaveOutcome::Saved;
}

OpeningProblem openingProblemOf(const CardFile& file) {
    if (!file.unreadableDataFile.empty()) return OpeningProblem::Unreadable;
    if (!sessionWritesCardFile(file)) return OpeningProblem::OpenElsewhere;
    if (file.recordCount > 0 && file.backupLength < 0) return OpeningProblem::NoBackup;
    if (!file.dataFileTail.empty()) return OpeningProblem::OverLong;
    return OpeningProblem::None;
}

}  // namespace quorva
