#include "platform/state_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorva {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Makes `path` and any folder missing on the way, each for the user alone.
std::error_code makeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
        if (slash == std::string::npos) return {};
    }
}

}  // namespace

std::string programStateDirectory(const char* stateHome, const char* home, std::error_code& error) {
    std::string base;
    if (stateHome != nullptr && stateHome[0] == '/') base = stateHome;
    else if (home != nullptr && home[0] == '/') base = std::string(home) + "/.local/state";
    if (base.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    const std::string directory = base + "/quorva";
    if ((error = makeDirectories(directory))) return {};
    // The folder itself is opened as it stands: never a link put in its place.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = lastError();
        return {};
    }
    struct stat info{};
    const bool owned = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
    ::close(fd);
    if (!owned) {
        error = std::make_error_code(std::errc::permission_denied);
        return {};
    }
    error.clear();
    return directory;
}

}  // namespace quorva
