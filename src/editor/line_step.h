#pragma once
// The line editor as a state and a step: one fixed-width field on one screen
// row, the cursor in it and the typing mode, and what one key does to them.
// The text itself stays with its owner (the card, the note): a step takes it
// and hands back what it became. Nothing here draws or waits.

#include <optional>
#include <string>
#include <string_view>

namespace quorva {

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

// The field: its screen row and columns (1-based), and how its ends behave.
struct LineField {
    int row = 0;
    int left = 0;
    int right = 0;
    LineMode mode = LineMode::Field;

    int width() const { return right - left + 1; }
};

// Where the cursor is and how typing goes, during one edit of a field.
struct LineState {
    int column = 1;             // 1..width while keys are taken; 0 or width + 1 when a key took it past an end
    bool insertMode = false;    // typing inserts (or overwrites)
    bool startedBlank = false;  // the line was blank when the edit began: Del on a note line deletes it whole
    bool carrying = false;      // a full note line waits for the key that decides whether its last word moves on
    bool operator==(const LineState&) const = default;
};

// How an edit ended.
struct LineEnd {
    int key = 0;  // the key that ended it (F5 and Alt+N on a note line give Esc)
    LineExit exit = LineExit::None;
    std::string carried{};  // with CarryWord: the word and the character typed after it
    bool operator==(const LineEnd&) const = default;
};

struct LineStep {
    std::string text{};  // the field at full width
    LineState state{};
    bool alert = false;          // sound the alert tone
    std::optional<LineEnd> end{};  // set when the edit ends
};

// An edit beginning on `text` (padded or cut to the field) in `column`; a
// column outside the field is pulled into it with the alert tone.
LineStep beginLine(const LineField& field, std::string_view text, int column, bool insertMode);
// One key on `text`, the field as the last step left it.
LineStep stepLine(const LineField& field, std::string_view text, LineState state, int key);

}  // namespace quorva
