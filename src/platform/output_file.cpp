#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorva {

namespace {

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes a flushed temporary file in the target's directory; its name, or
// empty with `error` set.
std::string writeTemporary(const std::string& path, std::string_view content, std::string& error) {
    std::string name = directoryOf(path) + "/.quorva-pdf-XXXXXX";
    const int fd = ::mkstemp(name.data());  // created exclusively, mode 0600
    if (fd < 0) {
        error = std::strerror(errno);
        return {};
    }
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// For file systems without hard links: the name is taken exclusively and
// written in place, and removed again when the write fails.
CreateOutcome createDirectly(const std::string& path, std::string_view content, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return CreateOutcome::AlreadyExists;
        error = std::strerror(errno);
        return CreateOutcome::Failed;
    }
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok) return CreateOutcome::Created;
    ::unlink(path.c_str());
    return CreateOutcome::Failed;
}

}  // namespace

std::string replaceOutputFile(const std::string& path, std::string_view content) {
    std::string error;
    const std::string temporary = writeTemporary(path, content, error);
    if (temporary.empty()) return error;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    return error;
}

CreateOutcome createOutputFile(const std::string& path, std::string_view content, std::string& error) {
    const std::string temporary = writeTemporary(path, content, error);
    if (temporary.empty()) return CreateOutcome::Failed;
    // A hard link takes the name only when it is free, in one step.
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) return CreateOutcome::Created;
    if (linkError == EEXIST) return CreateOutcome::AlreadyExists;
    if (linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS) return createDirectly(path, content, error);
    error = std::strerror(linkError);
    return CreateOutcome::Failed;
}

}  // namespace quorva
