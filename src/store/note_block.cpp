/*
 * Reads and writes the fixed 1617-byte note blocks. The three block functions convert between the
 * editor's lines and a block's bytes. NotesFileHandle reads or writes one block of an existing
 * notes file in place, at offset (number - 1) x 1617. The handle opens the file once when it is
 * constructed and keeps the open error, which writeBlock returns when nothing was opened. Each
 * write is synced before writeBlock reports success.
 */
#include "store/note_block.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "store/record.h"

namespace quorva {

namespace {

// 77 bytes, 75 characters plus CR LF, so 21 lines make the 1617-byte block.
constexpr int kBlockLineBytes = kNoteLineWidth + 2;

// Loops because pwrite may write fewer bytes than asked or be interrupted; each retry continues at
// offset + done.
std::error_code writeAll(int fd, std::string_view bytes, long long offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

std::string blankNoteBlock() {
    std::string block;
    for (int line = 1; line <= kNoteLineCount; ++line) block += std::string(kNoteLineWidth, ' ') + "\r\n";
    return block;
}

std::string encodeNoteBlock(const NoteLines& lines) {
    std::string block;
    block.reserve(kNoteBlockSize);
    for (int line = 1; line <= kNoteLineCount; ++line)
        block += fitWidth(lines[static_cast<std::size_t>(line)], kNoteLineWidth) + "\r\n";
    return block;
}

void decodeNoteBlock(std::string_view block, NoteLines& lines) {
    for (int line = 1; line <= kNoteLineCount; ++line) {
        const std::size_t start = static_cast<std::size_t>(line - 1) * kBlockLineBytes;
        // The bounds check keeps substr from starting past the end of a short block; lines beyond
        // the block's end come back from fitWidth as 75 spaces.
        const std::string_view text = start < block.size() ? block.substr(start, kNoteLineWidth) : std::string_view{};
        lines[static_cast<std::size_t>(line)] = fitWidth(text, kNoteLineWidth);
    }
}

NotesFileHandle::NotesFileHandle(const std::string& name) {
    // Only an existing notes file is written in place, never through a link.
    fd_ = ::open(resolveName(name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) error_ = {errno, std::generic_category()};
}

NotesFileHandle::~NotesFileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

// 0 when the file is not open or cannot be stat'ed.
long long NotesFileHandle::length() const {
    struct stat info{};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
    return static_cast<long long>(info.st_size);
}

std::string NotesFileHandle::readBlock(int number) const {
    std::string block(kNoteBlockSize, ' ');
    const off_t offset = static_cast<off_t>(number - 1) * kNoteBlockSize;
    std::size_t done = 0;
    while (fd_ >= 0 && done < block.size()) {
        const ssize_t n = ::pread(fd_, block.data() + done, block.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Drops the unread tail, so a block past the end of the file comes back empty rather than as
    // spaces.
    block.resize(done);
    return block;
}

std::error_code NotesFileHandle::writeBlock(int number, std::string_view block) {
    if (fd_ < 0) return error_;
    // Example: a 3234-byte file holds 2 whole blocks; writing block 5 puts blanks at 3234 and
    // 4851, then the block itself at 6468.
    const long long wholeBlocks = length() / kNoteBlockSize;
    const std::string blank = blankNoteBlock();
    for (long long k = wholeBlocks + 1; k < number; ++k)
        if (std::error_code error = writeAll(fd_, blank, (k - 1) * kNoteBlockSize)) return error;
    if (std::error_code error = writeAll(fd_, block, static_cast<long long>(number - 1) * kNoteBlockSize))
        return error;
    if (::fsync(fd_) != 0) return {errno, std::generic_category()};
    return {};
}

}  // namespace quorva
