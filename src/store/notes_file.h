#pragma once
// The notes file (base.qvn): 1617-byte blocks of 21 lines, linked from records.

#include <string>
#include <string_view>
#include <system_error>

#include "store/note_block.h"

namespace quorva {

struct CardFile;
struct NoteText;

constexpr int kMaxNoteLink = 255;

// The notes the session holds in memory (changed, or as loaded by a session
// that does not write the card file), or nothing: they are on disk.
const std::string* notesHeldInMemory(const CardFile& file);
// Names the notes file after the data file and counts its blocks (those held
// in memory when there are).
void openNotesFile(CardFile& file, NoteText& notes);
// Switches the card file to its notes held in memory for a change (the notes
// as loaded, or else the notes file, the first time); an error when the notes
// file cannot be read.
std::error_code holdNotesInMemory(CardFile& file);
// The note just edited that is not in the notes file (the program is made to
// end, or writing it in place failed): put into the notes in memory (taken
// from the notes file first) when it is not `asRead`, the block as the note
// was opened, so that the next save or the recovery file writes it.
void keepNoteBeingEdited(CardFile& file, int number, std::string_view block, std::string_view asRead);

}  // namespace quorva
