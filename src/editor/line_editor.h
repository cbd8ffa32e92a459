#pragma once
// The line editor shared by record lines, memo lines and note lines. It takes
// a description of the field and hands back what became of it; the only state
// it keeps between fields is the typing mode.

#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace quorva {

struct Ui;

// Whether typing inserts or overwrites, and the scan line the text cursor's
// shape is measured from (a taller cursor shows insert mode). Both outlast
// any one field: Ins in one line still holds in the next.
struct TypingMode {
    bool insertMode = false;
    int cursorBottomLine = 7;
};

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
    int key = 0;       // the key that ended the edit (F5 and Alt+N on a note line give Esc)
    LineExit exit = LineExit::None;
    std::string carried;  // with CarryWord: the word and the character typed after it
};

// Thrown in place of the console's TerminationRequest while a field is being
// edited: the program is ending, and the field as typed so far goes with it
// so that the caller can keep it with the card.
struct FieldInterrupted : TerminationRequest {
    std::string text;
};

// Edits one field until a key ends it; Ins toggles typing.insertMode.
LineEditResult editField(Ui& ui, TypingMode& typing, const LineField& field);

// Edits `line` between columns left and right, field after field, until a key
// that `stops` accepts; returns that key, with `line` and `column` where the
// edit left them. When the program ends during the edit, `keepTyped` gets the
// line typed so far before the ending goes on.
int editLineUntil(Ui& ui, TypingMode& typing, std::string& line, int left, int right, int& column,
                  bool (*stops)(int), const std::function<void(const std::string&)>& keepTyped);

}  // namespace quorva
