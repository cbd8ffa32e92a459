#include "platform/files.h"

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace quorva {

// Listed with readdir rather than std::filesystem, whose directory and path
// code would be one more stretch of the program to load at every start.
std::vector<std::string> regularFilesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info{};
        const bool regular = entry->d_type == DT_REG ||
                             ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                              ::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode));
        if (regular) names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

std::string NameResolver::resolve(std::string_view name) {
    std::string exact(name);
    if (access(exact.c_str(), F_OK) == 0) return exact;
    const std::size_t slash = exact.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : exact.substr(0, slash + 1);
    const std::string wanted = upperAscii(name.substr(directory.size()));
    const auto [listing, unlisted] = listings_.try_emplace(directory);
    if (unlisted) listing->second = regularFilesIn(directory.empty() ? "." : directory);
    for (const std::string& candidate : listing->second)
        if (upperAscii(candidate) == wanted) return directory + candidate;
    return exact;
}

std::string resolveName(std::string_view name) { return NameResolver().resolve(name); }

bool fileExists(std::string_view name) {
    struct stat info{};
    return stat(resolveName(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

long long fileLength(std::string_view name) {
    struct stat info{};
    if (stat(resolveName(name).c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

namespace {

// Reads into buffer[used, size) until it is full, the file ends or a read
// fails (the error is kept); true when the file ended or failed.
bool readUntilFull(int fd, char* buffer, std::size_t size, std::size_t& used, std::error_code& error) {
    while (used < size) {
        const ssize_t n = ::read(fd, buffer + used, size - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::error_code(errno, std::generic_category());
        if (n <= 0) return true;
        used += static_cast<std::size_t>(n);
    }
    return false;
}

// Opens `path` for reading; -1, with no error unless `missing` says so, when
// it does not exist.
int openForReading(const std::string& path, std::error_code& error, MissingFile missing = MissingFile::ReadsEmpty) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) return fd;
    const int openError = errno;
    if (missing == MissingFile::IsError || ::access(path.c_str(), F_OK) == 0)
        error = std::error_code(openError, std::generic_category());
    return fd;
}

// Opens the regular file at `path` for reading without following a link;
// -1 otherwise, with no error for a missing file unless `missing` says so.
int openOwnedForReading(const std::string& path, std::error_code& error, MissingFile missing) {
    // Not held up by a FIFO planted at the name: it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT || missing == MissingFile::IsError) error = std::error_code(errno, std::generic_category());
        return fd;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                      : std::make_error_code(std::errc::invalid_argument);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the open file `fd` into `head` and `rest` (see readFileInto) and closes it.
std::error_code readOpenedInto(int fd, std::span<char> head, std::size_t& headUsed, std::string& rest) {
    std::error_code error;
    if (!readUntilFull(fd, head.data(), head.size(), headUsed, error)) {
        // The rest straight into the string, sized for what the file still
        // holds (and a byte more, to see its end in the same read): one read
        // for a card file, not one per page.
        struct stat info{};
        const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                           static_cast<std::size_t>(info.st_size) >= headUsed;
        rest.resize(sized ? static_cast<std::size_t>(info.st_size) - headUsed + 1 : 4096);
        std::size_t used = 0;
        while (!readUntilFull(fd, rest.data(), rest.size(), used, error)) rest.resize(rest.size() * 2);
        rest.resize(used);
    }
    ::close(fd);
    return error;
}

}  // namespace

std::error_code readFileInto(std::string_view name, std::span<char> head, std::size_t& headUsed, std::string& rest,
                             MissingFile missing) {
    // Read with plain system calls: a stream throws on a read error (a directory
    // standing where a file is expected), which would end the program.
    headUsed = 0;
    rest.clear();
    std::error_code error;
    const int fd = openForReading(resolveName(name), error, missing);
    if (fd < 0) return error;
    return readOpenedInto(fd, head, headUsed, rest);
}

std::error_code readFileInto(std::string_view name, std::string& content, MissingFile missing) {
    std::size_t none = 0;
    return readFileInto(name, {}, none, content, missing);
}

std::error_code readOwnedFile(const std::string& path, std::span<char> head, std::size_t& headUsed,
                              std::string& rest, MissingFile missing) {
    headUsed = 0;
    rest.clear();
    std::error_code error;
    const int fd = openOwnedForReading(path, error, missing);
    if (fd < 0) return error;
    return readOpenedInto(fd, head, headUsed, rest);
}

std::error_code readOwnedFile(const std::string& path, std::string& content, MissingFile missing) {
    std::size_t none = 0;
    return readOwnedFile(path, {}, none, content, missing);
}

long long lengthOfRegularFile(const std::string& path) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long long>(info.st_size);
}

bool mayCreateBeside(const std::string& path) {
    return ::faccessat(AT_FDCWD, directoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string ownedFileOf(std::string_view name) {
    const std::string path = resolveName(name);
    const uid_t user = ::geteuid();
    std::string at = path;
    // Every link on the way must be this user's, and so must the file at its end.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info{};
        if (::lstat(at.c_str(), &info) != 0) return path;  // a link that leads nowhere stands for itself
        if (!S_ISLNK(info.st_mode)) {
            if (hop == 0) return path;
            if (!S_ISREG(info.st_mode) || info.st_uid != user) return path;
            char resolved[PATH_MAX];
            return ::realpath(at.c_str(), resolved) != nullptr ? std::string(resolved) : path;
        }
        if (info.st_uid != user) return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return path;
        const std::string next(target, static_cast<std::size_t>(length));
        at = next.front() == '/' ? next : directoryOf(at) + "/" + next;
    }
    return path;
}

std::error_code readFileInto(std::string_view name, std::string& content, MissingFile missing, std::size_t largest) {
    content.clear();
    std::error_code error;
    const int fd = openForReading(resolveName(name), error, missing);
    if (fd < 0) return error;
    // Grown as the data comes, to a byte past the largest allowed: reaching
    // that byte tells a file too long without reading it whole.
    constexpr std::size_t kFirstRead = 65536;
    std::size_t used = 0;
    for (;;) {
        content.resize(std::min(std::max(kFirstRead, content.size() * 2), largest + 1));
        if (readUntilFull(fd, content.data(), content.size(), used, error)) break;
        if (used > largest) {
            error = std::make_error_code(std::errc::file_too_large);
            break;
        }
    }
    content.resize(error ? 0 : used);
    ::close(fd);
    return error;
}

std::error_code matchFileAgainst(std::string_view name, std::span<const std::string_view> expected,
                                 std::optional<std::size_t>& length) {
    length.reset();
    std::error_code error;
    const int fd = openForReading(resolveName(name), error);
    if (fd < 0) {
        if (!error) length = 0;  // a missing file reads as empty
        return error;
    }
    std::size_t piece = 0, inPiece = 0, matched = 0;  // where in `expected` the file has come
    char buffer[16384];
    for (bool ended = false, differs = false; !ended && !differs && !error;) {
        std::size_t used = 0;
        ended = readUntilFull(fd, buffer, sizeof buffer, used, error);
        for (std::size_t at = 0; at < used && !differs;) {
            while (piece < expected.size() && inPiece == expected[piece].size()) {
                ++piece;
                inPiece = 0;
            }
            differs = piece == expected.size();  // the file goes on past it
            if (differs) break;
            const std::size_t n = std::min(used - at, expected[piece].size() - inPiece);
            differs = std::memcmp(buffer + at, expected[piece].data() + inPiece, n) != 0;
            at += n;
            inPiece += n;
            matched += n;
        }
        if (ended && !differs && !error) length = matched;
    }
    ::close(fd);
    return error;
}

std::string readWholeFile(std::string_view name) {
    std::string content;
    (void)readFileInto(name, content);
    return content;
}

std::error_code touchFile(std::string_view name) {
    if (fileExists(name)) return {};
    return createFileIfMissing(std::string(name), kPrivateFileMode);
}

std::error_code removeFile(std::string_view name) {
    if (std::remove(resolveName(name).c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

std::error_code moveFile(std::string_view from, std::string_view to) {
    if (std::rename(resolveName(from).c_str(), resolveName(to).c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

std::vector<std::string> listMatching(std::string_view pattern) {
    std::vector<std::string> result;
    const std::string wanted(pattern);
    for (const std::string& name : regularFilesIn("."))
        if (::fnmatch(wanted.c_str(), name.c_str(), FNM_CASEFOLD) == 0) result.push_back(upperAscii(name));
    std::sort(result.begin(), result.end());
    return result;
}

std::string currentWorkingDirectory() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size())) return "/";
    return buffer.c_str();
}

}  // namespace quorva
