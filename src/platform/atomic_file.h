#pragma once
// Whole-file writes that leave either the old file or the new one on disk,
// never a half-written one, never through a planted link, never more readable
// than asked. Pure storage: errors come back as std::error_code and the callers
// decide what the user is told.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace quorva {

// Files the program creates where no older file gives the mode.
inline constexpr mode_t kPrivateFileMode = 0600;
// A copy (a backup, notes taken along to a new name) is never readable by
// more users than the file it copies, nor by anyone but its owner.
inline constexpr mode_t copyModeOf(mode_t sourceMode) { return sourceMode & kPrivateFileMode; }

// How a name that is a symbolic link is treated when the file is replaced.
enum class LinkHandling {
    // A name the program owns (notes, backups, capture, temporaries): a link
    // standing there is replaced itself; nothing it points at is written.
    ReplaceLink,
    // The user's own card file may be a link to the real file elsewhere: the
    // file it resolves to is replaced, in that file's directory, when the user
    // owns both the link and that file (see ownedFileOf); any other link is
    // replaced itself.
    WriteThroughLink,
};

// Mode bits of the regular file `name` (links not followed), or `fallback`.
mode_t modeOfFile(const std::string& name, mode_t fallback);

// What writes made with a `later` argument still owe the disk: a replaced
// file's temporary, written but not yet synced, waits to be synced and
// renamed into place (until then the old file stays as it was); a name made
// (a backup's link) waits for its directory's sync. Until run() has
// succeeded, nothing may count on those writes.
class PendingSyncs {
public:
    bool empty() const { return renames_.empty() && directories_.empty(); }
    // The temporary `temporary` (never through a link) synced, then renamed
    // over `target`, then the directory synced.
    void addRename(const std::string& temporary, const std::string& target);
    void addDirectoryOf(const std::string& name);
    // Does them all, even after a failure (a temporary that cannot be synced
    // or renamed is removed); the first error, if any.
    std::error_code run();

private:
    std::vector<std::pair<std::string, std::string>> renames_;
    std::vector<std::string> directories_;
};

// A synced temporary file with a unique name beside `target`, holding
// `content`; the caller renames it into place or removes it.
struct TemporaryFile {
    std::string path;
    std::error_code error;
};
// Whether `fileName` (no directory) is a name writeTemporaryBeside gives:
// ".qv-", 16 hexadecimal digits, ".tmp".
bool isTemporaryName(std::string_view fileName);
// The directory part of `path` ("." for a bare name).
std::string directoryOf(const std::string& path);
TemporaryFile writeTemporaryBeside(const std::string& target, std::string_view content, mode_t mode);
// The same for content in pieces, written one after another from where they
// lie: no whole copy of a large file is made to write it.
TemporaryFile writeTemporaryBeside(const std::string& target, std::span<const std::string_view> pieces, mode_t mode);

// Replaces `name` with `content` as a whole: a unique temporary file in the
// target's directory (exclusive, no link followed), the target's mode or
// `newMode` when there is none, written, synced, renamed over the target and
// the directory synced. On failure the temporary file is removed and the
// target is untouched. With `later`, the sync, the rename and the directory's
// sync are left to it.
std::error_code replaceFileAtomically(const std::string& name, std::string_view content, mode_t newMode,
                                      LinkHandling links = LinkHandling::ReplaceLink,
                                      PendingSyncs* later = nullptr);
// The same for content in pieces, written one after another.
std::error_code replaceFileAtomically(const std::string& name, std::span<const std::string_view> pieces,
                                      mode_t newMode, LinkHandling links = LinkHandling::ReplaceLink,
                                      PendingSyncs* later = nullptr);

// Makes `destination` a whole copy of `source` (replaced atomically, with
// its own mode or `newMode`). A missing source is an error (ENOENT).
std::error_code copyFileAtomically(const std::string& source, const std::string& destination, mode_t newMode,
                                   PendingSyncs* later = nullptr);

// Renames `from` over `to` and syncs the directory of `to`.
std::error_code renameDurably(const std::string& from, const std::string& to);
// Renames `from` to `to` only when `to` does not exist (EEXIST otherwise).
std::error_code renameWithoutReplacing(const std::string& from, const std::string& to);
// Removes `name` and syncs its directory; a missing file is no error.
std::error_code removeDurably(const std::string& name);
std::error_code syncDirectoryOf(const std::string& name);

// Creates `name` empty with `mode` only when nothing of that name exists
// (EEXIST otherwise, a link included); never through a link. Not synced: an
// empty file lost to a power failure reads the same as one that is there.
std::error_code createNewFile(const std::string& name, mode_t mode);

// Creates `name` empty with `mode` when nothing stands there; never through a
// link. An existing regular file is left as it is.
std::error_code createFileIfMissing(const std::string& name, mode_t mode);

// Puts `content` at `name` whole, only when no file has that name (EEXIST
// otherwise, even for one that appears meanwhile): a synced temporary file
// takes the name in one step. Where the file system cannot do that step, the
// name is taken exclusively and written in place, and removed on failure.
std::error_code writeNewFile(const std::string& name, std::string_view content, mode_t mode);

// Makes `backup` a whole copy of `source` in one step: a hard link (the source
// is only ever replaced by rename, so the link keeps the old content), or a
// copy written like any file where the file system has no hard links. With
// `later`, the syncs are left to it.
std::error_code backupFile(const std::string& source, const std::string& backup, mode_t mode,
                           PendingSyncs* later = nullptr);

// What tells one version of a file from another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at `name` (a link there is not followed), or
// nothing when it is missing.
std::optional<FileIdentity> identityOf(const std::string& name);

// An exclusive advisory lock on a lock file, held for the object's lifetime
// and removed with it.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // True when the lock held is the one on the lock file `path`.
    bool locks(const std::string& path) const;
    void release();

    // Takes the lock on `path` without waiting: EWOULDBLOCK when another
    // process holds it. A missing lock file is created (never through a
    // link) readable by all, so that every user who shares the card file can
    // lock it too. Whatever else stands at the name that no process holds (a
    // link, a lock file left by a program cut off, which this user may not
    // open) is removed and made anew; where it cannot be, that error.
    static std::error_code acquire(const std::string& path, FileLock& lock);

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace quorva
