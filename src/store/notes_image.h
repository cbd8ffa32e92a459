#pragma once
// The notes file held whole in memory (at most 246 blocks of 1617 bytes) once
// a change must reach disk together with the data file: a new block, a block
// removed with its card, a session that does not write the card file.

#include <optional>
#include <string>
#include <string_view>

namespace quorva {

// The whole blocks of the notes file at `notesPath` (a path of
// CardFileNames; a link still standing there is none), or nothing when it
// cannot be read.
std::optional<std::string> readNotesImage(const std::string& notesPath);
int noteBlocksIn(const std::string& image);
// Block `number` (1-based) as far as it lies in the image.
std::string noteBlockOf(const std::string& image, int number);
// Puts block `number`, filling any gap before it with blank blocks.
void putNoteBlock(std::string& image, int number, std::string_view block);
// Removes block `number`; the later blocks move up.
void removeNoteBlock(std::string& image, int number);

}  // namespace quorva
