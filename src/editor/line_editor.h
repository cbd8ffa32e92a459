#pragma once
// The line editor shared by record lines, memo lines and note lines.

#include <string>
#include <string_view>

namespace quorva {

struct SessionState;

// How the ends of a field behave: a record or memo line keeps the cursor in
// its field; a note line hands it on to the lines around it.
enum class LineMode { Field, NoteLine };

// What the line editor asks of the note editor when a note line ends.
enum class LineExit {
    None,
    PreviousEnd,    // to the end of the line above
    NextStart,      // to the start of the line below
    NextLine,       // Down
    PreviousLine,   // Up
    CarryWord,      // the last word of a full line moves on, `carried` holds it
    Split,          // Enter in insert mode
    NextAfterFull,  // a full line ended with a key that only moves on
    DeleteLine,     // Del on a blank line
    NoteMenu,       // Esc
};

// The field to edit: its text, its screen columns on the cursor row, and the
// column (1-based) the cursor starts in; 0 takes it from the screen cursor.
struct LineField {
    std::string_view text;
    int left = 0;
    int right = 0;
    int column = 0;
    LineMode mode = LineMode::Field;
};

struct LineEditResult {
    std::string text;  // the field at full width (a blank line deleted whole comes back as handed in)
    int column = 0;    // where the cursor stopped
    LineExit exit = LineExit::None;
    std::string carried;  // with CarryWord: the word and the text of the key typed after it
};

// Reads one key; s.lastKeyText receives its text (one or two characters).
int readKey(SessionState& s);
// Edits one field until a key ends it; s.lastKey holds that key, s.insertMode
// the insert mode the user left it in.
LineEditResult editField(SessionState& s, const LineField& field);
// Edits edit mode's working line s.editLine from s.editColumn between the
// given screen columns, and stores the result back there.
void editWorkingLine(SessionState& s, int left, int right);

}  // namespace quorva
