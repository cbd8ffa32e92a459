/*
 * Claims a new name by exclusive creation, never through a link, closing the file at once.
 */
#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace quorva {

bool createNewFile(std::string_view name) {
    const std::string path(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A failed close also counts as not created.
    return ::close(fd) == 0;
}

}  // namespace quorva
