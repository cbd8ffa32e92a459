#pragma once
// Files of the current directory, with names compared without regard to case.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorva {

// The name of an existing file matching `name` ignoring case (in the
// directory `name` names, the current one for a bare name), or `name` itself.
std::string resolveName(std::string_view name);
// resolveName for several names at once: each directory is listed at most
// once, however many of the names are not there as given.
class NameResolver {
public:
    std::string resolve(std::string_view name);

private:
    std::map<std::string, std::vector<std::string>> listings_;  // by directory ("" for the current one)
};
bool fileExists(std::string_view name);
// Length in bytes, or -1 when the file does not exist.
long long fileLength(std::string_view name);
// Reads a whole file (empty when missing).
std::string readWholeFile(std::string_view name);
// Whether a missing file reads as empty or is an error (ENOENT).
enum class MissingFile { ReadsEmpty, IsError };
// The same, telling why when the file exists but cannot be read whole
// (permissions, a directory).
std::error_code readFileInto(std::string_view name, std::string& content,
                             MissingFile missing = MissingFile::ReadsEmpty);
// The same, reading no further than `largest` bytes: a longer file (or an
// endless device) is an error (EFBIG).
std::error_code readFileInto(std::string_view name, std::string& content, MissingFile missing, std::size_t largest);
// The same, the file's first bytes going into `head` (`headUsed` of them, all
// of head before anything goes further) and the bytes past head into `rest`:
// a caller with room of its own reads into it without a copy.
std::error_code readFileInto(std::string_view name, std::span<char> head, std::size_t& headUsed, std::string& rest,
                             MissingFile missing = MissingFile::ReadsEmpty);
// Whether the file's bytes begin `expected` (its pieces one after another):
// `length` is then the file's length (a missing file is empty), and nothing
// when the file differs or goes on past it. Read a small buffer at a time, so
// that checking a large file copies neither side whole.
std::error_code matchFileAgainst(std::string_view name, std::span<const std::string_view> expected,
                                 std::optional<std::size_t>& length);
// Creates the file empty and private (0600) when it does not exist, never
// through a link.
std::error_code touchFile(std::string_view name);
// Deletes the file (resolved ignoring case).
std::error_code removeFile(std::string_view name);
// Renames (both names resolved ignoring case).
std::error_code moveFile(std::string_view from, std::string_view to);
// Names of the regular files of the current directory matching a shell
// wildcard pattern ("*.QVR") ignoring case, in upper case.
std::vector<std::string> listMatching(std::string_view pattern);
// The names of the regular files in `directory` (links followed), sorted.
std::vector<std::string> regularFilesIn(const std::string& directory);
std::string currentWorkingDirectory();

// Files the program keeps beside a card file (its data and notes files, their
// backups, journal, lock and sidecar, the capture file, "quorva.dfl") lie in
// directories that other users may write to as well. A symbolic link there is
// followed only when this user owns the link and the regular file it leads to
// (the user's own card file kept in another folder); any other link is no
// file of ours: it is never read through, and a write replaces the link itself.

// The path `name` (resolved ignoring case) stands for under that rule: the
// file such a link leads to, else `name` itself.
std::string ownedFileOf(std::string_view name);
// Reads the file at `path` as a path from ownedFileOf: a link still standing
// there is not followed (ELOOP), and only a regular file is read (EISDIR,
// EINVAL otherwise); a missing file as `missing` says.
std::error_code readOwnedFile(const std::string& path, std::string& content,
                              MissingFile missing = MissingFile::ReadsEmpty);
// The same into `head` and `rest` (see readFileInto).
std::error_code readOwnedFile(const std::string& path, std::span<char> head, std::size_t& headUsed,
                              std::string& rest, MissingFile missing = MissingFile::ReadsEmpty);
// The length of the regular file at `path` (no link followed), or -1 when
// there is none: nothing, a link, a directory or a device.
long long lengthOfRegularFile(const std::string& path);
// Whether this user may make and remove files in the directory of `path`.
bool mayCreateBeside(const std::string& path);

}  // namespace quorva
