// Preloaded into a program under test: records every call that changes what
// a disk holds (a file created, written, synced, renamed, linked or removed,
// a directory synced) into the file QUORVA_TRACE names, one record after
// another, so that the power-cut tests can build every state a disk could
// be left in had the power failed at any point.
//   O fd created path          a file or directory opened (created: 1 when the call made it)
//   W fd offset length\n BYTES a write of LENGTH bytes at OFFSET
//   S fd                       fsync or fdatasync
//   C fd                       close
//   R from\tto                 rename (only one that succeeded)
//   L from\tto                 hard link
//   U path                     unlink
//   M text                     a mark the program under test sets (quorva_trace_mark)
// Paths are absolute. Only calls that succeeded are recorded.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using OpenFn = int (*)(const char*, int, mode_t);

int traceFd() {
    static int fd = -2;
    if (fd == -2) {
        const char* path = getenv("QUORVA_TRACE");
        fd = path == nullptr ? -1 : next<OpenFn>("open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    return fd;
}

void emit(const std::string& text, const void* bytes = nullptr, size_t length = 0) {
    const int fd = traceFd();
    if (fd < 0) return;
    std::string record = text;
    if (bytes != nullptr) record.append(static_cast<const char*>(bytes), length);
    next<WriteFn>("write")(fd, record.data(), record.size());
}

bool traced(int fd) { return fd > 2 && traceFd() >= 0 && fd != traceFd(); }

std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

bool exists(const char* path) {
    struct stat info{};
    return lstat(path, &info) == 0;
}

int opened(int fd, const char* path, bool existed) {
    if (fd >= 0 && traced(fd)) emit("O " + std::to_string(fd) + " " + (existed ? "0 " : "1 ") + absolute(path) + "\n");
    return fd;
}

mode_t modeArgument(int flags, va_list args) { return (flags & O_CREAT) ? va_arg(args, mode_t) : 0; }

int openAndRecord(const char* symbol, const char* path, int flags, mode_t mode) {
    const bool existed = exists(path);
    return opened(next<OpenFn>(symbol)(path, flags, mode), path, existed);
}

void wrote(int fd, off_t offset, const void* data, ssize_t written) {
    if (written > 0 && traced(fd))
        emit("W " + std::to_string(fd) + " " + std::to_string(offset) + " " + std::to_string(written) + "\n", data,
             static_cast<size_t>(written));
}

}  // namespace

extern "C" {

void quorva_trace_mark(const char* text) { emit(std::string("M ") + text + "\n"); }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAndRecord("open", path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAndRecord("open64", path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    const bool existed = exists(path);
    const int fd = next<int (*)(int, const char*, int, mode_t)>("openat")(dir, path, flags, mode);
    // Only names relative to the working directory are understood here.
    return dir == AT_FDCWD || path[0] == '/' ? opened(fd, path, existed) : fd;
}
ssize_t write(int fd, const void* data, size_t size) {
    const off_t offset = traced(fd) ? lseek(fd, 0, SEEK_CUR) : 0;
    const ssize_t written = next<WriteFn>("write")(fd, data, size);
    wrote(fd, offset, data, written);
    return written;
}
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    const ssize_t written = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset);
    wrote(fd, offset, data, written);
    return written;
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    const ssize_t written = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, data, size, offset);
    wrote(fd, offset, data, written);
    return written;
}
int fsync(int fd) {
    const int result = next<int (*)(int)>("fsync")(fd);
    if (result == 0 && traced(fd)) emit("S " + std::to_string(fd) + "\n");
    return result;
}
int fdatasync(int fd) {
    const int result = next<int (*)(int)>("fdatasync")(fd);
    if (result == 0 && traced(fd)) emit("S " + std::to_string(fd) + "\n");
    return result;
}
int close(int fd) {
    if (traced(fd)) emit("C " + std::to_string(fd) + "\n");
    return next<int (*)(int)>("close")(fd);
}
int rename(const char* from, const char* to) {
    const int result = next<int (*)(const char*, const char*)>("rename")(from, to);
    if (result == 0) emit("R " + absolute(from) + "\t" + absolute(to) + "\n");
    return result;
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    const int result =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
    if (result == 0) emit("R " + absolute(from) + "\t" + absolute(to) + "\n");
    return result;
}
int link(const char* from, const char* to) {
    const int result = next<int (*)(const char*, const char*)>("link")(from, to);
    if (result == 0) emit("L " + absolute(from) + "\t" + absolute(to) + "\n");
    return result;
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    const int result = next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
    if (result == 0) emit("L " + absolute(from) + "\t" + absolute(to) + "\n");
    return result;
}
int unlink(const char* path) {
    const int result = next<int (*)(const char*)>("unlink")(path);
    if (result == 0) emit("U " + absolute(path) + "\n");
    return result;
}
int unlinkat(int dir, const char* path, int flags) {
    const int result = next<int (*)(int, const char*, int)>("unlinkat")(dir, path, flags);
    if (result == 0 && (flags & AT_REMOVEDIR) == 0) emit("U " + absolute(path) + "\n");
    return result;
}

}  // extern "C"
