#pragma once
// The main menu's record commands as the user sees them: a blank record
// appended or inserted, a record deleted with its note, the current record
// shown; the table's side of each is in store/.

namespace quorva {

struct CardFile;
struct EditorState;
struct NoteText;
struct Ui;

// Main menu "Append Record".
void appendRecord(Ui& ui, EditorState& editor, CardFile& cards);
// Main menu "Insert Record": a blank record takes the current one's place.
void insertRecord(Ui& ui, EditorState& editor, CardFile& cards);
// Removes record currentRecord together with its note.
void deleteRecord(Ui& ui, EditorState& editor, CardFile& cards, NoteText& note);

}  // namespace quorva
