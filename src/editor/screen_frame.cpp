/*
 * Draws the fixed frame of the record screen that record_area prints into: the background with its
 * diagonal edge and logo, the status panel labels, the card outlines and the about box.
 * drawBackground clears the screen, so it has to run before the others. Each outline spans columns
 * 27 to 63, which leaves columns 28 to 62 for the 35-character card lines.
 */
#include "editor/screen_frame.h"

#include <string>

#include "editor/editor_state.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

std::string repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// One card of the strip: bright top and left edges, dark right and bottom.
void drawCard(Ui& ui, int topRow, int sideRows, bool bottomEdge) {
    // The top run covers columns 27 to 62, and its last corner goes at column 63 in the normal
    // colour.
    colourBright(ui);
    printAt(ui, topRow, 27, "\xDA" + repeat('\xC4', 35));
    colourNormal(ui);
    printAt(ui, topRow, 63, "\xB7");
    // Example: drawCard(ui, 7, 5, true) puts sides on rows 8 to 12 and the bottom on row 13,
    // enclosing the record rows 8 to 12.
    for (int row = topRow + 1; row <= topRow + sideRows; ++row) {
        colourBright(ui);
        printAt(ui, row, 27, "\xB3");
        colourNormal(ui);
        printAt(ui, row, 63, "\xBA");
    }
    if (!bottomEdge) return;
    colourBright(ui);
    printAt(ui, topRow + sideRows + 1, 27, "\xD4");
    colourNormal(ui);
    printAt(ui, topRow + sideRows + 1, 28, repeat('\xCD', 35) + "\xBC");
}

}  // namespace

void drawBackground(Ui& ui) {
    setColour(ui, 7, 1);
    clearScreen(ui);
    setColour(ui, 11, 11);
    for (int row = 1; row <= 3; ++row) printAt(ui, row, 1, repeat(' ', 80));
    // The cyan area ends on a diagonal, four columns further left on each row.
    int row = 4;
    // The width falls 79, 75, …, 3, which is 20 rows (4 to 23). Each row ends with one extra byte
    // in another colour at column width+1.
    for (int width = 79; width >= 3; width -= 4, ++row) {
        setColour(ui, 11, 11);
        printAt(ui, row, 1, repeat(' ', width));
        setColour(ui, 9, 9);
        print(ui, "\xDE");
    }
    // The logo covers rows 1 to 7, columns 1 to 9, drawn over the top-left of the background.
    setColour(ui, 12, 12);
    printAt(ui, 1, 3, repeat('\xDC', 4));
    printAt(ui, 2, 2, "\xDC" + repeat('\xDB', 5) + "\xDC");
    printAt(ui, 3, 1, "\xDC" + repeat('\xDB', 7) + "\xDC");
    printAt(ui, 4, 1, repeat('\xDB', 9));
    printAt(ui, 5, 1, "\xDE" + repeat('\xDB', 7) + "\xDD");
    printAt(ui, 6, 2, "\xDF" + repeat('\xDB', 5) + "\xDF");
    printAt(ui, 7, 3, repeat('\xDF', 4));
}

void drawStatusPanel(Ui& ui) {
    raisedBox(ui, 6, 66, 9, 13);
    colourNormal(ui);
    // The labels sit on row 7, just above the counters that drawRecordArea prints on row 8 at
    // columns 67 and 72.
    printAt(ui, 7, 68, "Rec");
    print(ui, "#");
    colourBright(ui);
    print(ui, " of_");
    colourNormal(ui);
    print(ui, "#");
    colourBright(ui);
    print(ui, "Cl");
    colourNormal(ui);
    print(ui, "#");
    colourBright(ui);
    printAt(ui, 9, 69, "Drive\\Dir");
    printAt(ui, 11, 71, "File");
    printAt(ui, 13, 69, "Press\xF9" "For");
    colourNormal(ui);
    printAt(ui, 14, 68, "[ESC]\xF9" "EDIT");
    printAt(ui, 15, 69, "& SCROLL");
}

void drawCardFrames(Ui& ui, const EditorState& editor) {
    // The top card's upper edge lies above the screen: only its sides and bottom show.
    for (int row = 1; row <= 4; ++row) {
        colourBright(ui);
        printAt(ui, row, 27, "\xB3");
        colourNormal(ui);
        printAt(ui, row, 63, "\xBA");
    }
    colourBright(ui);
    printAt(ui, 5, 27, "\xD4");
    colourNormal(ui);
    printAt(ui, 5, 28, repeat('\xCD', 35) + "\xBC");

    // The cards' tops at rows 7, 15 and 23 frame the current record, the next one, and the two
    // lines of the one after.
    drawCard(ui, 7, 5, true);
    drawCard(ui, 15, 5, true);
    drawCard(ui, 23, 2, false);

    // The memo box is drawn only when memoVisible is set; showMemo in drawRecordArea fills it.
    if (editor.memoVisible) raisedBox(ui, 8, 2, 4, 20);
    drawAboutBox(ui);
}

void drawAboutBox(Ui& ui) {
    raisedBox(ui, 15, 2, 8, 19);
    colourBright(ui);
    printAt(ui, 16, 3, "Quorva");
    colourNormal(ui);
    print(ui, " Version 1.2c");
    colourNormal(ui);
    // The cursor is parked at the top-left after drawing.
    locate(ui, 1, 1);
}

}  // namespace quorva
