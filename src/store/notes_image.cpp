/*
 * Edits the notes as one string of whole 1617-byte blocks. readNotesImage loads that string from
 * disk, and the other functions count, fetch, put and remove blocks by 1-based number.
 */
#include "store/notes_image.h"

#include <sys/stat.h>

#include "platform/files.h"
#include "store/note_block.h"

namespace quorva {

std::optional<std::string> readNotesImage(const std::string& notesPath) {
    // A link standing there is not followed (another user's): no notes of ours.
    struct stat info{};
    if (::lstat(notesPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return std::string();
    // Only a regular file (or none) holds notes: a device would never end.
    std::string content;
    if (readOwnedFile(notesPath, content)) return std::nullopt;
    // A trailing partial block is dropped: 3300 bytes become 3234.
    content.resize(content.size() / kNoteBlockSize * kNoteBlockSize);
    return content;
}

int noteBlocksIn(const std::string& image) { return static_cast<int>(image.size() / kNoteBlockSize); }

std::string noteBlockOf(const std::string& image, int number) {
    const std::size_t start = static_cast<std::size_t>(number - 1) * kNoteBlockSize;
    if (number < 1 || start >= image.size()) return {};
    return image.substr(start, kNoteBlockSize);
}

void putNoteBlock(std::string& image, int number, std::string_view block) {
    const std::string blank = blankNoteBlock();
    while (noteBlocksIn(image) < number - 1) image += blank;
    const std::size_t start = static_cast<std::size_t>(number - 1) * kNoteBlockSize;
    if (image.size() < start + kNoteBlockSize) image.resize(start + kNoteBlockSize, ' ');
    image.replace(start, kNoteBlockSize, std::string(block).append(kNoteBlockSize, ' ').substr(0, kNoteBlockSize));
}

void removeNoteBlock(std::string& image, int number) {
    // Numbers outside 1..count are ignored.
    if (number < 1 || number > noteBlocksIn(image)) return;
    image.erase(static_cast<std::size_t>(number - 1) * kNoteBlockSize, kNoteBlockSize);
}

}  // namespace quorva
