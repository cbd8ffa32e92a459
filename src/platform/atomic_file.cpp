#include "platform/atomic_file.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorva {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// A name nobody else can have picked: random, hidden, and with no extension the
// program ever lists or reads, so a leftover from a crash is never taken for data.
std::string uniqueNameBeside(const std::string& target) {
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const unsigned long long fallback = static_cast<unsigned long long>(::getpid()) * 2654435761ULL ^
                                            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&target));
        for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(fallback >> (8 * i));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = directoryOf(target) + "/.qv-";
    for (unsigned char byte : random) {
        name += kHex[byte >> 4];
        name += kHex[byte & 15];
    }
    return name + ".tmp";
}

std::error_code writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// One write(2) after another, never writev: each write on its own can fail
// (a full disk), and each failure is seen.
std::error_code writeAll(int fd, std::span<const std::string_view> pieces) {
    for (std::string_view piece : pieces)
        if (std::error_code error = writeAll(fd, piece)) return error;
    return {};
}

bool linksUnsupported(int error) {
    return error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

std::error_code readAll(const std::string& path, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastError();
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::error_code error = lastError();
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 ? std::error_code{} : lastError();
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isTemporaryName(std::string_view fileName) {
    constexpr std::string_view kPrefix = ".qv-", kSuffix = ".tmp";
    if (fileName.size() != kPrefix.size() + 16 + kSuffix.size() || !fileName.starts_with(kPrefix) ||
        !fileName.ends_with(kSuffix))
        return false;
    for (char ch : fileName.substr(kPrefix.size(), 16))
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

mode_t modeOfFile(const std::string& name, mode_t fallback) {
    struct stat info{};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return fallback;
    return info.st_mode & 07777;
}

namespace {

// The temporary file of writeTemporaryBeside, synced unless `later` takes
// the sync over (for the name it is renamed to).
TemporaryFile writeTemporary(const std::string& target, std::span<const std::string_view> pieces, mode_t mode,
                             const PendingSyncs* later) {
    TemporaryFile result;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        result.path = uniqueNameBeside(target);
        fd = ::open(result.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        result.error = lastError();
        result.path.clear();
        return result;
    }
    // The mode is set before any content is written, and exactly: the umask
    // must not widen or narrow what the file it replaces had.
    std::error_code error = ::fchmod(fd, mode) == 0 ? std::error_code{} : lastError();
    if (!error) error = writeAll(fd, pieces);
    if (!error && later == nullptr && ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (error) {
        ::unlink(result.path.c_str());
        result.path.clear();
        result.error = error;
    }
    return result;
}

}  // namespace

TemporaryFile writeTemporaryBeside(const std::string& target, std::string_view content, mode_t mode) {
    return writeTemporary(target, {&content, 1}, mode, nullptr);
}

TemporaryFile writeTemporaryBeside(const std::string& target, std::span<const std::string_view> pieces, mode_t mode) {
    return writeTemporary(target, pieces, mode, nullptr);
}

std::error_code syncDirectoryOf(const std::string& name) {
    const int fd = ::open(directoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    std::error_code error;
    // Some file systems cannot sync a directory at all; that is not a failure of the write.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    return error;
}

std::error_code renameDurably(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return lastError();
    return syncDirectoryOf(to);
}

std::error_code renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return syncDirectoryOf(to);
    if (errno != EINVAL && errno != ENOSYS) return lastError();
    // Without an exclusive rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return lastError();
    if (::unlink(from.c_str()) != 0) return lastError();
    return syncDirectoryOf(to);
}

std::error_code removeDurably(const std::string& name) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) return lastError();
    return syncDirectoryOf(name);
}

std::error_code replaceFileAtomically(const std::string& name, std::string_view content, mode_t newMode,
                                      LinkHandling links, PendingSyncs* later) {
    return replaceFileAtomically(name, {&content, 1}, newMode, links, later);
}

std::error_code replaceFileAtomically(const std::string& name, std::span<const std::string_view> pieces,
                                      mode_t newMode, LinkHandling links, PendingSyncs* later) {
    const std::string target = links == LinkHandling::ReplaceLink ? name : ownedFileOf(name);
    const TemporaryFile temporary = writeTemporary(target, pieces, modeOfFile(target, newMode), later);
    if (temporary.error) return temporary.error;
    // Renamed only once its content is on disk: until then the old file stays.
    if (later != nullptr) {
        later->addRename(temporary.path, target);
        return {};
    }
    if (std::rename(temporary.path.c_str(), target.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(temporary.path.c_str());
        return error;
    }
    return syncDirectoryOf(target);
}

void PendingSyncs::addRename(const std::string& temporary, const std::string& target) {
    renames_.push_back({temporary, target});
    addDirectoryOf(target);
}

void PendingSyncs::addDirectoryOf(const std::string& name) {
    const std::string directory = directoryOf(name);
    for (const std::string& known : directories_)
        if (known == directory) return;
    directories_.push_back(directory);
}

std::error_code PendingSyncs::run() {
    std::error_code first;
    for (const auto& [temporary, target] : renames_) {
        std::error_code error;
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            error = lastError();
        } else {
            if (::fsync(fd) != 0) error = lastError();
            if (::close(fd) != 0 && !error) error = lastError();
        }
        if (!error && std::rename(temporary.c_str(), target.c_str()) != 0) error = lastError();
        if (error) ::unlink(temporary.c_str());
        if (!first) first = error;
    }
    for (const std::string& directory : directories_) {
        const std::error_code error = syncDirectoryOf(directory + "/.");
        if (!first) first = error;
    }
    renames_.clear();
    directories_.clear();
    return first;
}

namespace {

// Opens `name` for writing only when nothing of that name exists, never
// through a link, with exactly `mode` (the umask neither widens nor narrows it).
int openNewFile(const std::string& name, mode_t mode, std::error_code& error) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) {
        error = lastError();
        return fd;
    }
    error = ::fchmod(fd, mode) == 0 ? std::error_code{} : lastError();
    return fd;
}

// Closes `fd` after a write of `name`; on any failure the file is removed again.
std::error_code finishNewFile(int fd, const std::string& name, std::error_code error) {
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error) error = syncDirectoryOf(name);
    if (error) ::unlink(name.c_str());
    return error;
}

}  // namespace

std::error_code createNewFile(const std::string& name, mode_t mode) {
    std::error_code error;
    const int fd = openNewFile(name, mode, error);
    if (fd < 0) return error;
    if (::close(fd) != 0 && !error) error = lastError();
    if (error) ::unlink(name.c_str());
    return error;
}

std::error_code createFileIfMissing(const std::string& name, mode_t mode) {
    const std::error_code error = createNewFile(name, mode);
    if (error != std::errc::file_exists) return error;
    struct stat info{};
    // Whatever stands there (a file, the user's link to one) is left alone;
    // a directory is reported by the read that follows.
    return ::stat(name.c_str(), &info) == 0 || ::lstat(name.c_str(), &info) == 0 ? std::error_code{} : lastError();
}

std::error_code writeNewFile(const std::string& name, std::string_view content, mode_t mode) {
    const TemporaryFile temporary = writeTemporaryBeside(name, content, mode);
    if (temporary.error) return temporary.error;
    const std::error_code renamed = renameWithoutReplacing(temporary.path, name);
    ::unlink(temporary.path.c_str());  // still there when the name was refused
    if (!renamed || !linksUnsupported(renamed.value())) return renamed;
    std::error_code error;
    const int fd = openNewFile(name, mode, error);
    if (fd < 0) return error;
    if (!error) error = writeAll(fd, content);
    if (!error && ::fsync(fd) != 0) error = lastError();
    return finishNewFile(fd, name, error);
}

std::error_code copyFileAtomically(const std::string& source, const std::string& destination, mode_t newMode,
                                   PendingSyncs* later) {
    std::string content;
    if (const std::error_code error = readAll(source, content)) return error;
    return replaceFileAtomically(destination, content, newMode, LinkHandling::ReplaceLink, later);
}

std::error_code backupFile(const std::string& source, const std::string& backup, mode_t mode, PendingSyncs* later) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = uniqueNameBeside(backup);
        // The source itself, never what a link standing there points at.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), 0) == 0) {
            std::error_code error;
            if (later == nullptr) {
                error = renameDurably(temporary, backup);
            } else if (std::rename(temporary.c_str(), backup.c_str()) != 0) {
                error = lastError();
            } else {
                // The link's content is the source's, already on disk: only the new name is owed.
                later->addDirectoryOf(backup);
            }
            // A rename between two links of one file does nothing: when the
            // backup already was this file, the temporary name is still there.
            ::unlink(temporary.c_str());
            return error;
        }
        if (errno == EEXIST) continue;
        if (!linksUnsupported(errno)) return lastError();
        break;
    }
    return copyFileAtomically(source, backup, mode, later);
}

std::optional<FileIdentity> identityOf(const std::string& name) {
    struct stat info{};
    if (::lstat(name.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, static_cast<long long>(info.st_mtim.tv_sec),
                        info.st_mtim.tv_nsec};
}

namespace {

// Lock files hold nothing: readable by all, so that any user who may write
// the card file can open one and lock it.
constexpr mode_t kLockFileMode = 0644;

// Whether the kernel's table of locks shows a lock on the file `info`
// describes. True when the table cannot be read: nothing is taken from a
// program that may hold it. Only the inode is compared: the table's device
// is not always the one stat gives (btrfs, overlays), and a lock on a file of
// the same number elsewhere only errs toward leaving this one alone.
bool heldByAnyProcess(const struct stat& info) {
    std::FILE* table = std::fopen("/proc/locks", "re");
    if (table == nullptr) return true;
    bool held = false;
    char line[512];
    while (!held && std::fgets(line, sizeof line, table) != nullptr) {
        // "1: FLOCK  ADVISORY  WRITE 321 fe:00:10954238 0 EOF": the device
        // (major and minor, hexadecimal) and the inode of the file locked.
        char* rest = nullptr;
        for (char* field = ::strtok_r(line, " \n", &rest); field != nullptr; field = ::strtok_r(nullptr, " \n", &rest)) {
            unsigned major = 0, minor = 0;
            unsigned long long inode = 0;
            if (std::sscanf(field, "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
            held = inode == info.st_ino;
            break;
        }
    }
    std::fclose(table);
    return held;
}

// The lock file at `path` opened to be locked (created when missing), or -1
// and why not.
int openLockFile(const std::string& path, std::error_code& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
        if (fd >= 0) {
            (void)::fchmod(fd, kLockFileMode);  // whatever the umask
            return fd;
        }
        if (errno != EEXIST) {
            error = lastError();  // a directory this user may not write to, say
            return -1;
        }
        // Read access is all a lock needs; a FIFO does not hold the open up.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info{};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
        const int openError = fd >= 0 ? EINVAL : errno;
        if (fd >= 0) ::close(fd);
        if (::lstat(path.c_str(), &info) != 0) continue;  // removed as we looked: made anew
        // A lock file this user may not open is another user's; while a
        // program holds it, that program has the card file.
        if (S_ISREG(info.st_mode) && heldByAnyProcess(info)) {
            error = std::make_error_code(std::errc::operation_would_block);
            return -1;
        }
        // Nothing holds what stands there (a link, something that is no
        // file, the lock file of a program that ended): it goes.
        const bool noLockHeld = openError == ELOOP || openError == EACCES || openError == EPERM || openError == EINVAL;
        if (!noLockHeld) {
            error = {openError, std::generic_category()};
            return -1;
        }
        if (::unlink(path.c_str()) != 0) {
            error = lastError();
            return -1;
        }
    }
    error = std::make_error_code(std::errc::resource_unavailable_try_again);
    return -1;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool FileLock::locks(const std::string& path) const {
    struct stat held{}, named{};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void FileLock::release() {
    if (fd_ < 0) return;
    // Removed while still held: a program that opened the old file and locks
    // it afterwards sees that it is no longer the lock file and tries again.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::error_code FileLock::acquire(const std::string& name, FileLock& lock) {
    lock.release();
    // Kept absolute: it is removed on leaving, perhaps after a change of directory.
    std::string path = name;
    if (path.empty() || path.front() != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return lastError();
        path = std::string(cwd) + "/" + path;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::error_code opening;
        const int fd = openLockFile(path, opening);
        if (fd < 0) return opening;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const std::error_code error = lastError();
            ::close(fd);
            return error;
        }
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.fd_ = fd;
            lock.path_ = path;
            return {};
        }
        ::close(fd);  // the previous holder removed it as we opened it
    }
    return std::make_error_code(std::errc::resource_unavailable_try_again);
}

}  // namespace quorva
