#pragma once
// The main menu's record commands as the user sees them: a blank record
// appended or inserted, a record deleted with its note, the current record
// shown; the table's side of each is in store/.

namespace quorva {

struct SessionState;
struct Ui;

// Keeps currentRecord within the limit, creates it blank past the end, then
// shows it (copies it into editRecord and redraws the record area).
void ensureCurrentRecord(SessionState& s);
// Main menu "Append Record".
void appendRecord(SessionState& s);
// Main menu "Insert Record": a blank record takes the current one's place.
void insertRecord(SessionState& s);
// Removes record currentRecord together with its note.
void deleteRecord(SessionState& s);
// Alert tone and "Max Records Reached" on the message line.
void maxRecordsMessage(Ui& ui);

}  // namespace quorva
