#pragma once
// Removing a record from the table together with its note.

#include <system_error>

namespace quorva {

struct CardFile;
struct NoteText;

// Removes record currentRecord and its note block (held in memory until the
// next save); the other records' note links follow. Nothing changes when the
// notes file cannot be read: the error is returned.
std::error_code removeRecord(CardFile& file, NoteText& notes);

}  // namespace quorva
