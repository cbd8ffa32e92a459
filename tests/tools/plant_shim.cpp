// Preloaded into a test program: plays a neighbour in a shared directory who
// wins a race. QUORVA_PLANT="NAME:TARGET:UID": the first time the program
// opens a file named NAME for reading, a link of user UID to TARGET takes the
// file's place just before the open, as if it had been put there between the
// program's look at the file and its opening.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/types.h>

#include <string>

namespace {

bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0; }

void plantBefore(const char* path, int flags) {
    static bool planted = false;
    const char* setting = getenv("QUORVA_PLANT");
    if (planted || setting == nullptr || writes(flags)) return;
    const std::string plan = setting;
    const std::size_t first = plan.find(':');
    const std::size_t second = plan.rfind(':');
    if (first == std::string::npos || second == first) return;
    const std::string name = plan.substr(0, first);
    const char* slash = strrchr(path, '/');
    if (name != (slash != nullptr ? slash + 1 : path)) return;
    planted = true;
    const std::string target = plan.substr(first + 1, second - first - 1);
    const uid_t uid = static_cast<uid_t>(atoi(plan.c_str() + second + 1));
    const std::string link = std::string(path) + ".planted";
    if (symlink(target.c_str(), link.c_str()) != 0 || lchown(link.c_str(), uid, uid) != 0 ||
        rename(link.c_str(), path) != 0)
        fprintf(stderr, "plant_shim: could not plant at %s\n", path);
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list args) { return (flags & O_CREAT) != 0 ? va_arg(args, mode_t) : 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    plantBefore(path, flags);
    return next<int (*)(const char*, int, mode_t)>("open")(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    plantBefore(path, flags);
    return next<int (*)(const char*, int, mode_t)>("open64")(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    plantBefore(path, flags);
    return next<int (*)(int, const char*, int, mode_t)>("openat")(dir, path, flags, mode);
}

}  // extern "C"
