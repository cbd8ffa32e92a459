#pragma once
// Block access to the notes file: 21 lines of 75 characters, each followed by
// CR LF, block k at byte (k - 1) x 1617.

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace quorva {

constexpr int kNoteBlockSize = 1617;
constexpr int kNoteLineCount = 21;  // saved lines of a note
constexpr int kNoteLineRoom = 25;   // lines 22..25 are the note editor's scratch space
constexpr int kNoteLineWidth = 75;

using NoteLines = std::array<std::string, kNoteLineRoom + 1>;  // 1..21 saved, 1..25 used

// 21 lines of 75 spaces, each followed by CR LF.
std::string blankNoteBlock();
// Lines 1..21 padded or cut to 75 characters, each followed by CR LF.
std::string encodeNoteBlock(const NoteLines& lines);
// Lines 1..21 from a block: the first 75 characters of each 77-byte line;
// missing bytes read as spaces.
void decodeNoteBlock(std::string_view block, NoteLines& lines);

// An existing notes file opened for reading and writing in place for one
// operation (never through a link); closed when it goes out of scope.
class NotesFileHandle {
public:
    explicit NotesFileHandle(const std::string& name);
    ~NotesFileHandle();
    NotesFileHandle(const NotesFileHandle&) = delete;
    NotesFileHandle& operator=(const NotesFileHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::error_code error() const { return error_; }
    long long length() const;
    // Block `number` (1-based) as far as it lies in the file (possibly short).
    std::string readBlock(int number) const;
    // Writes block `number`; blank blocks fill any gap after the last whole
    // block, so the file stays whole blocks.
    std::error_code writeBlock(int number, std::string_view block);

private:
    int fd_ = -1;
    std::error_code error_;
};

}  // namespace quorva
