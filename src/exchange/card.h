#pragma once
// A card as it travels in and out of the program: its 256-byte record and,
// when it has one, the text of its note.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/notes_file.h"
#include "store/record.h"
#include "store/sync_sidecar.h"

namespace quorva::exchange {

// The notes a card file can hold: one for every link from 10 to 255. The
// lines' count and width are the notes file's (store/note_block.h).
constexpr int kNoteLimit = kMaxNoteLink - kFirstNoteLink + 1;

// A note's 21 lines, each exactly 75 CP437 characters (no line ends).
using NoteText = std::array<std::string, kNoteLineCount>;

NoteText blankNoteText();
// The note as lines cut or padded to 75 characters.
NoteText noteTextOf(const std::vector<std::string>& lines);
// A block of the notes file and its text; a block that is not whole reads as a blank note.
NoteText noteTextOfBlock(std::string_view block);
std::string noteBlockText(const NoteText& note);

struct Card {
    Record record;
    std::optional<NoteText> note;
    bool operator==(const Card&) const = default;
};

// The digest of the card's text as the sync sidecar keeps it.
CardDigest digestOf(const Card& card);
// No text on the card and none in its note.
bool isBlank(const Card& card);

// The note of a record, read by the caller from its notes file (none when the
// record has no note or the block is missing).
using NoteLookup = std::function<std::optional<NoteText>(const Record&)>;

// Cards with notes get links to new blocks after the `existingNotes` blocks
// of a notes file, in card order; the notes come back in block order.
struct LinkedCards {
    std::vector<Record> records;
    std::vector<NoteText> notes;
};
LinkedCards linkNotes(std::span<const Card> cards, int existingNotes);

// Text without its trailing spaces (only code 32: other blank-looking bytes
// are content).
std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);

}  // namespace quorva::exchange
