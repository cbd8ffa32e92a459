/*
 * Tries each colon-separated directory of the search path in order, returning true at the first
 * regular file there that the process may execute.
 */
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quorva {

bool programOnPath(std::string_view name, const char* searchPath) {
    std::string path;
    if (searchPath != nullptr) {
        path = searchPath;
    } else {
        path.resize(confstr(_CS_PATH, nullptr, 0));
        // confstr's count includes the terminating NUL, so the string is sized to hold it and then
        // cut by one to drop it.
        if (!path.empty()) path.resize(confstr(_CS_PATH, path.data(), path.size()) - 1);
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(':', start);
        std::string file = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (file.empty()) file.push_back('.');
        file.push_back('/');
        file.append(name);
        struct stat status {};
        if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

}  // namespace quorva
