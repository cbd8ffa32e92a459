#pragma once
// The line editor shared by record lines, memo lines and note lines.

#include <string>

namespace quorva {

struct SessionState;

// Exit codes that editField reports in note-line mode.
namespace lineExit {
constexpr int PreviousEnd = 1, NextStart = 2, NextLine = 3, PreviousLine = 4, CarryWord = 6, Split = 7,
              NextAfterFull = 8, DeleteLine = 9, NoteMenu = 10;
}  // namespace lineExit

// Reads one key; s.lastKeyText receives its text (one or two characters).
int readKey(SessionState& s);
// Edits s.editLine between s.fieldLeft and s.fieldRight on the cursor row.
// `exitCode` and `carried` are written only in the cases the note editor acts on.
void editField(SessionState& s, int& exitCode, std::string& carried);

}  // namespace quorva
