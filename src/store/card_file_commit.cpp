#include "store/card_file_commit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "store/card_file_names.h"
#include "store/journal.h"

namespace quorva {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// One file of the pair to write.
struct PlannedFile {
    std::string target;
    std::span<const std::string_view> pieces;
    mode_t mode = kPrivateFileMode;
    bool removeAfter = false;  // a Remove: the empty file goes once the commit is done
};

void plan(std::vector<PlannedFile>& files, const std::string& target, const PairFileChange& change, mode_t dataMode) {
    if (change.kind == PairFileChange::Kind::Unchanged) return;
    const bool remove = change.kind == PairFileChange::Kind::Remove;
    struct stat info{};
    if (remove && ::lstat(target.c_str(), &info) != 0) return;  // nothing there to remove
    files.push_back({target, change.pieces, modeOfFile(target, dataMode), remove});
}

bool sameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->device == b->device && a->inode == b->inode;
}

CommitResult notCommitted(std::error_code error, const std::vector<JournalEntry>& written) {
    for (const JournalEntry& entry : written) ::unlink(entry.temporary.c_str());
    return {CommitStage::NotCommitted, error, std::nullopt};
}

// The data file alone: one rename needs no journal.
CommitResult commitDataFile(const PlannedFile& data) {
    const TemporaryFile temporary = writeTemporaryBeside(data.target, data.pieces, data.mode);
    if (temporary.error) return {CommitStage::NotCommitted, temporary.error, std::nullopt};
    const std::optional<FileIdentity> written = identityOf(temporary.path);
    if (std::rename(temporary.path.c_str(), data.target.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(temporary.path.c_str());
        return {CommitStage::NotCommitted, error, std::nullopt};
    }
    if (std::error_code error = syncDirectoryOf(data.target)) return {CommitStage::Committed, error, written};
    return {CommitStage::Finished, {}, written};
}

}  // namespace

CommitResult commitPair(const CardFileNames& names, const PairContent& content) {
    const mode_t dataMode = modeOfFile(names.dataTarget, kPrivateFileMode);
    std::vector<PlannedFile> files{{names.dataTarget, content.data, dataMode, false}};
    plan(files, names.notes, content.notes, dataMode);
    plan(files, names.sidecar, content.sidecar, dataMode);
    if (files.size() == 1) return commitDataFile(files.front());

    // Every new file whole on disk, in a synced temporary.
    std::vector<JournalEntry> entries;
    std::vector<std::optional<FileIdentity>> installed;
    for (const PlannedFile& file : files) {
        const TemporaryFile temporary = writeTemporaryBeside(file.target, file.pieces, file.mode);
        if (temporary.error) return notCommitted(temporary.error, entries);
        ContentChecksum sum;
        for (std::string_view piece : file.pieces) sum.add(piece);
        entries.push_back({temporary.path, file.target, sum.size(), sum.value()});
        installed.push_back(identityOf(temporary.path));
    }
    // Their names too, in every directory that holds one (the data file's
    // target may lie elsewhere): a journal on disk must never name a
    // temporary that the disk does not have.
    PendingSyncs directories;
    for (const JournalEntry& entry : entries) directories.addDirectoryOf(entry.temporary);
    if (std::error_code error = directories.run()) return notCommitted(error, entries);

    // The commit point: once the journal stands on disk the new pair wins.
    const TemporaryFile journal = writeTemporaryBeside(names.journal, encodeJournal(entries), kPrivateFileMode);
    if (journal.error) return notCommitted(journal.error, entries);
    if (std::rename(journal.path.c_str(), names.journal.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(journal.path.c_str());
        return notCommitted(error, entries);
    }
    const std::optional<FileIdentity> dataFile = installed.front();
    // Not known to be on disk: renaming now could leave half the new pair
    // beside half the old after a power failure. The next save or opening
    // finishes it from the journal.
    if (std::error_code error = syncDirectoryOf(names.journal)) return {CommitStage::Committed, error, dataFile};

    for (const JournalEntry& entry : entries)
        if (std::rename(entry.temporary.c_str(), entry.target.c_str()) != 0)
            return {CommitStage::Committed, lastError(), dataFile};
    if (std::error_code error = retireJournal(entries, names.journal)) return {CommitStage::Committed, error, dataFile};

    // A file removed by the commit is the empty one it put there. Should this
    // fail, or not reach the disk, the empty file reads as none.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].removeAfter && sameFile(identityOf(files[i].target), installed[i]))
            ::unlink(files[i].target.c_str());
    return {CommitStage::Finished, {}, dataFile};
}

}  // namespace quorva
