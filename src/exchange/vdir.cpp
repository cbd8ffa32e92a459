/*
 * Reads and writes a folder of .vcf files. readVdir lists the folder and keeps regular, non-hidden
 * .vcf files, sorted by name. It then reads each file with readOwnedFile and hashes its bytes.
 * Writes go through replaceFileAtomically. Both writing and removing leave the directory sync to
 * the caller's PendingSyncs, so the caller flushes it once for many files.
 */
#include "exchange/vdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/content_hash.h"
#include "platform/files.h"

namespace quorva::exchange {

namespace {

// Reads errno, so it must be called right after the call that failed.
std::error_code lastError() { return {errno, std::generic_category()}; }

struct CloseDirectory {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

std::error_code readVdir(const std::string& directory, std::vector<VdirFile>& files) {
    files.clear();
    const std::unique_ptr<DIR, CloseDirectory> listing(::opendir(directory.c_str()));
    if (!listing) return lastError();
    const int fd = ::dirfd(listing.get());
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure; only a nonzero errno after the loop
    // tells the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name.starts_with(".") || !name.ends_with(".vcf") || name.size() == 4) continue;
        struct stat info{};
        // AT_SYMLINK_NOFOLLOW makes a link look like a link, never a regular file. An entry whose
        // fstatat fails is skipped without an error.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.push_back(name);
        // Resets errno after fstatat, so an error there is not taken for a readdir failure.
        errno = 0;
    }
    if (errno != 0) return lastError();
    // Sorting gives the same order on every read, whatever order readdir returns.
    std::sort(names.begin(), names.end());
    files.reserve(names.size());
    for (std::string& name : names) {
        VdirFile file{std::move(name), {}, 0};
        // Read without following a link put there since the listing.
        if (std::error_code error = readOwnedFile(directory + "/" + file.name, file.bytes, MissingFile::IsError))
            return error;
        file.hash = contentHash(file.bytes);
        files.push_back(std::move(file));
    }
    return {};
}

std::error_code writeVdirFile(const std::string& directory, const std::string& name, const std::string& bytes,
                              PendingSyncs& syncs) {
    const std::string path = directory + "/" + name;
    return replaceFileAtomically(path, bytes, modeOfFile(path, kPrivateFileMode), LinkHandling::ReplaceLink, &syncs);
}

std::error_code removeVdirFile(const std::string& directory, const std::string& name, PendingSyncs& syncs) {
    const std::string path = directory + "/" + name;
    // A file that is already gone counts as removed, and the directory sync is still queued.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return lastError();
    syncs.addDirectoryOf(path);
    return {};
}

}  // namespace quorva::exchange
