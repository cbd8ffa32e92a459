#include "editor/line_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

constexpr int kLastNoteRow = 23;  // the last row of text in the note window

std::string threeDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

// Scan lines of the text cursor: a taller cursor shows insert mode.
void setCursorShape(Ui& ui, bool insertMode, int cursorBottomLine) {
    Screen& screen = ui.console.screen;
    screen.cursorBottom = cursorBottomLine;
    screen.cursorTop = insertMode ? cursorBottomLine / 2 : cursorBottomLine - 1;
}

// The column number: a note line's below the note window in the note's
// colours, a card's beside the card in black on light grey; a card's line
// itself is in bright white on black.
void showColumn(Ui& ui, const LineField& field, int column) {
    if (field.mode == LineMode::NoteLine) {
        printAt(ui, 25, 78, threeDigits(column));
        return;
    }
    colourNormal(ui);
    printAt(ui, 8, 77, threeDigits(column));
    setColour(ui, 15, 0);
}

}  // namespace

void drawLine(Ui& ui, const LineField& field, std::string_view text, const LineState& state, int cursorBottomLine) {
    setCursorShape(ui, state.insertMode, cursorBottomLine);
    showColumn(ui, field, std::min(state.column, field.width()));
    printAt(ui, field.row, field.left, text);
    if (state.carrying) {
        // The line below is where a carried word goes; the last row has none.
        const bool below = field.row < kLastNoteRow;
        locate(ui, below ? field.row + 1 : field.row, below ? field.left : field.right + 1);
        showCursor(ui, below);
        return;
    }
    locate(ui, field.row, field.left + state.column - 1);
    showCursor(ui, true);
}

void drawEditedLine(Ui& ui, const LineField& field, std::string_view text, bool changed, int cursorBottomLine) {
    if (changed) {
        showCursor(ui, false);
        printAt(ui, field.row, field.left, text);
    }
    if (field.mode == LineMode::Field) setCursorShape(ui, false, cursorBottomLine);
}

}  // namespace quorva
