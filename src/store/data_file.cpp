#include "store/data_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "store/card_file_commit.h"
#include "store/file_messages.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

// Messages fit the message line inside the about box (19 columns).
constexpr std::string_view kSaveFailed = "ERROR - NOT SAVED! ";
constexpr std::string_view kOverLongFile = "Over 1002 Records! ";
constexpr std::string_view kUnreadableFile = "Can't Read File    ";

// Makes this session the writer of the file `target`, unless it already is.
bool holdWriterLock(SessionState& s, const std::string& target) {
    const std::string lockName = writerLockName(target);
    if (s.cardFileLock.locks(lockName)) return true;
    FileLock lock;
    if (FileLock::acquire(lockName, lock)) return false;
    s.cardFileLock = std::move(lock);
    return true;
}

}  // namespace

bool inLoadedDirectory(const SessionState& s) {
    if (!s.loadedDirectoryIdentity) return true;  // no file loaded yet: nothing to compare with
    struct stat info{};
    if (::stat(".", &info) != 0 || info.st_nlink == 0) return false;
    return info.st_dev == s.loadedDirectoryIdentity->device && info.st_ino == s.loadedDirectoryIdentity->inode;
}

std::string cardFileContent(const SessionState& s) {
    std::string content;
    content.reserve(static_cast<std::size_t>(std::max(s.recordCount, 0)) * kRecordSize + s.dataFileTail.size());
    for (int k = 1; k <= s.recordCount; ++k) content.append(s.records[k].bytes.data(), kRecordSize);
    return content + s.dataFileTail;
}

std::string cardFileTarget(const std::string& name) {
    return writeTargetOf(resolveName(name), LinkHandling::WriteThroughLink);
}

std::string dataFileTarget(const SessionState& s) { return cardFileTarget(s.dataFileName); }

std::string writerLockName(const std::string& target) { return siblingName(target, "$$K"); }

std::string journalFileName(const SessionState& s) { return siblingName(s.dataFileName, "$$J"); }

mode_t dataFileMode(const SessionState& s) { return modeOfFile(dataFileTarget(s), kPrivateFileMode); }

bool sessionWritesCardFile(const SessionState& s) { return s.cardFileLock.held(); }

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

std::string readDefaultName(SessionState&) {
    touchFile(kDefaultFile);
    std::string name(8, ' ');
    const std::string content = readWholeFile(kDefaultFile);
    std::copy_n(content.begin(), std::min<std::size_t>(content.size(), 8), name.begin());
    return name;
}

void openDataFile(SessionState& s, PendingSyncs* later) {
    s.dataFileBase = makeBaseName(s.dataFileName);
    s.dataFileName = s.dataFileBase + ".QVR";
    s.notesFileName = siblingName(s.dataFileName, "qvn");
    s.dataFileTail.clear();
    s.notesImage.reset();
    s.backupLength = -1;
    touchFile(s.dataFileName);
    const std::string target = dataFileTarget(s);
    struct stat directory{};
    if (::stat(".", &directory) == 0)
        s.loadedDirectoryIdentity = FileIdentity{directory.st_dev, directory.st_ino};
    else
        s.loadedDirectoryIdentity.reset();
    // Only the one writer finishes a save that an earlier run was cut off in.
    if (holdWriterLock(s, target))
        (void)rollForwardJournal(journalFileName(s), target, resolveName(s.notesFileName));
    else
        s.cardFileLock.release();
    std::string content;
    s.unreadableDataFile = readWholeFile(s.dataFileName, content) ? std::string() : s.dataFileName;
    s.dataFileOnDiskPath = target;
    s.dataFileOnDisk = identityOf(target);

    const int maxRecords = s.recordLimit + 1;
    const auto wholeRecords = static_cast<long long>(content.size() / kRecordSize);
    s.recordCount = static_cast<int>(std::min<long long>(wholeRecords, maxRecords));
    // Records the table cannot hold stay with the session and go back to disk
    // after the table on every save, so an over-long file loses nothing.
    if (wholeRecords > maxRecords)
        s.dataFileTail = content.substr(static_cast<std::size_t>(maxRecords) * kRecordSize,
                                        static_cast<std::size_t>(wholeRecords - maxRecords) * kRecordSize);

    if (s.recordCount > 0) {
        for (int k = 1; k <= s.recordCount; ++k)
            std::copy_n(content.data() + static_cast<std::size_t>(k - 1) * kRecordSize, kRecordSize,
                        s.records[k].bytes.data());
        if (sessionWritesCardFile(s)) (void)writeBackups(s, later);  // a failure is reported with the other problems
        s.modified = false;
    } else {
        const Record blank = makeBlankRecord();
        for (int n = 1; n <= kRecordLines; ++n) s.records[2].setLine(n, blank.line(n));
    }

    colourNormal(s);
    printAt(s, 10, 68, currentWorkingDirectory().substr(0, 12));
    printAt(s, 12, 68, s.dataFileName);
    s.currentRecord = 1;
}

SaveOutcome writeCardFiles(SessionState& s) {
    // A file that could not be read opened as empty: writing the table over it
    // would destroy cards the user has never seen.
    if (!s.unreadableDataFile.empty() && equalIgnoringCase(s.dataFileName, s.unreadableDataFile))
        return SaveOutcome::Failed;
    if (!inLoadedDirectory(s)) return SaveOutcome::DirectoryLost;
    const std::string target = dataFileTarget(s);
    if (!holdWriterLock(s, target)) return SaveOutcome::InUse;
    s.notesFileName = siblingName(s.dataFileName, "qvn");
    const std::string notesName = resolveName(s.notesFileName);
    if (rollForwardJournal(journalFileName(s), target, notesName)) return SaveOutcome::Failed;
    // Another program (or the user) replaced the file since it was read or
    // saved here: writing over it would lose that change without a word.
    const std::optional<FileIdentity> expected =
        target == s.dataFileOnDiskPath ? s.dataFileOnDisk : std::optional<FileIdentity>{};
    if (identityOf(target) != expected) return SaveOutcome::ChangedOnDisk;

    const mode_t mode = modeOfFile(target, kPrivateFileMode);
    std::optional<FileIdentity> written;
    if (s.notesImage) {
        CardFilesUpdate update{target, cardFileContent(s), mode, notesName, std::nullopt, journalFileName(s)};
        if (!s.notesImage->empty()) update.notesContent = *s.notesImage;
        FileIdentity identity;
        const std::error_code error = commitCardFiles(update, identity);
        if (identity.inode != 0) written = identity;  // committed: the new pair is what disk holds
        if (written) s.notesImage.reset();
        if (error) {
            // Past the commit point the journal puts the new data file in
            // place at the latest at the next save: that file is the one expected.
            if (written) {
                s.dataFileOnDiskPath = target;
                s.dataFileOnDisk = written;
            }
            return SaveOutcome::Failed;
        }
    } else {
        const TemporaryFile data = writeTemporaryBeside(target, cardFileContent(s), mode);
        if (data.error) return SaveOutcome::Failed;
        written = identityOf(data.path);
        if (std::error_code error = renameDurably(data.path, target)) {
            if (::access(data.path.c_str(), F_OK) == 0) {
                ::unlink(data.path.c_str());
                return SaveOutcome::Failed;
            }
            // Renamed, only the directory could not be synced: this is the file on disk now.
            s.dataFileOnDiskPath = target;
            s.dataFileOnDisk = written;
            return SaveOutcome::Failed;
        }
    }
    s.dataFileOnDiskPath = target;
    s.dataFileOnDisk = written ? written : identityOf(target);
    s.modified = false;
    return SaveOutcome::Saved;
}

bool saveDataFile(SessionState& s) {
    const SaveOutcome outcome = writeCardFiles(s);
    switch (outcome) {
        case SaveOutcome::Saved: return true;
        case SaveOutcome::Failed: showError(s, kSaveFailed); break;
        case SaveOutcome::InUse: showError(s, kInUseNotSaved); break;
        case SaveOutcome::ChangedOnDisk: showError(s, kChangedNotSaved); break;
        case SaveOutcome::DirectoryLost: showError(s, kDirectoryLost); break;
    }
    return false;
}

std::error_code writeBackups(SessionState& s, PendingSyncs* later) {
    s.backupLength = -1;
    s.notesFileName = siblingName(s.dataFileName, "qvn");
    const std::string target = dataFileTarget(s);
    const std::optional<FileIdentity> data = identityOf(target);
    if (!data) return {};
    const mode_t mode = modeOfFile(target, kPrivateFileMode);
    if (std::error_code error = backupFile(target, resolveName(siblingName(s.dataFileName, "$$L")), mode, later))
        return error;
    s.backupLength = static_cast<long long>(data->size);
    if (!fileExists(s.notesFileName)) return {};
    // Notes are written in place, so their backup is a copy, not a link.
    std::string notes;
    if (!readWholeFile(s.notesFileName, notes)) return std::make_error_code(std::errc::io_error);
    return replaceFileAtomically(resolveName(siblingName(s.dataFileName, "$$N")), notes, mode,
                                 LinkHandling::ReplaceLink, later);
}

void makeBackups(SessionState& s) {
    if (!sessionWritesCardFile(s)) return;
    if (writeBackups(s)) showError(s, kBackupFailed);
}

void reportOpeningProblems(SessionState& s) {
    if (!s.unreadableDataFile.empty()) showError(s, kUnreadableFile);
    else if (!sessionWritesCardFile(s)) showError(s, kOpenElsewhere);
    else if (s.recordCount > 0 && s.backupLength < 0) showError(s, kBackupFailed);
    else if (!s.dataFileTail.empty()) showError(s, kOverLongFile);
}

}  // namespace quorva
