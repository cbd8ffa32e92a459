// Preloaded into a test program: makes the Nth call of one file operation
// fail, as a full or failing disk would. QUORVA_FAULT="write:3" fails the
// third write to a file. Calls on standard input, output and error are not
// counted, so the program can still report what happened.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <unistd.h>
#include <sys/types.h>

namespace {

// Decides whether the current call of the named operation fails, from QUORVA_FAULT, which is read
// once and kept. For "write:3", the name before the colon must equal the operation exactly. Then
// the third matching call returns 1 and every other call returns 0.
int countdown(const char* operation) {
    // What to fail: "operation:call number".
    static const char* toFail = getenv("QUORVA_FAULT");
    // One counter serves every wrapper, but it only moves on calls whose operation matches the
    // configured name.
    static int calls = 0;
    if (toFail == nullptr) return 0;
    const char* colon = strchr(toFail, ':');
    // The length check stops a shorter operation name from matching a longer one in the setting
    // that only shares its first letters.
    if (colon == nullptr || strncmp(toFail, operation, static_cast<size_t>(colon - toFail)) != 0 ||
        strlen(operation) != static_cast<size_t>(colon - toFail))
        return 0;
    // The counter keeps rising past N, so the failure fires only once. A count that atoi reads as
    // 0 never fires.
    if (++calls != atoi(colon + 1)) return 0;
    static const char fired[] = "FAULT FIRED\n";
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    // The notice goes straight to the next write on standard error, past this shim's own wrapper.
    reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"))(2, fired, sizeof fired - 1);
    return 1;
}

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// A read-only open has none of these bits, so it is never counted. O_CREAT alone counts.
bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = va_arg(args, mode_t);
    va_end(args);
    // open, open64 and openat all count as "open", sharing one call number.
    if (writes(flags) && countdown("open")) return errno = EIO, -1;
    return next<int (*)(const char*, int, mode_t)>("open")(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = va_arg(args, mode_t);
    va_end(args);
    if (writes(flags) && countdown("open")) return errno = EIO, -1;
    return next<int (*)(const char*, int, mode_t)>("open64")(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = va_arg(args, mode_t);
    va_end(args);
    if (writes(flags) && countdown("open")) return errno = EIO, -1;
    return next<int (*)(int, const char*, int, mode_t)>("openat")(dir, path, flags, mode);
}
ssize_t write(int fd, const void* data, size_t size) {
    // Descriptors 0 to 2 are passed through uncounted. Writes report ENOSPC, and the other
    // operations report EIO.
    if (fd > 2 && countdown("write")) return errno = ENOSPC, -1;
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (fd > 2 && countdown("write")) return errno = ENOSPC, -1;
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, data, size, offset);
}
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (fd > 2 && countdown("write")) return errno = ENOSPC, -1;
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset);
}
int fsync(int fd) {
    if (countdown("fsync")) return errno = EIO, -1;
    return next<int (*)(int)>("fsync")(fd);
}
int close(int fd) {
    // The descriptor is really closed first; only the reported result is replaced.
    const int result = next<int (*)(int)>("close")(fd);
    if (fd > 2 && countdown("close")) return errno = EIO, -1;
    return result;
}
int rename(const char* from, const char* to) {
    if (countdown("rename")) return errno = EIO, -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (countdown("rename")) return errno = EIO, -1;
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}
// linkat is counted under "link".
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (countdown("link")) return errno = EIO, -1;
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}
int unlink(const char* path) {
    if (countdown("unlink")) return errno = EIO, -1;
    return next<int (*)(const char*)>("unlink")(path);
}

}  // extern "C"
