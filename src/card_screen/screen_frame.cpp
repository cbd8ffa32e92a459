/*
 * Draws the fixed picture behind the cards. That picture is a blue screen with a cyan area ending
 * in a diagonal and a red logo, a strip of card frames between columns 27 and 63, a status panel
 * and an about box. The record area then writes each card's text inside these frames, from column
 * 28. Each card frame has bright top and left edges and dark right and bottom edges, drawn with
 * colourBright and colourNormal.
 */
#include "card_screen/screen_frame.h"

#include <string>

#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

std::string repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// One card of the strip: bright top and left edges, dark right and bottom.
void drawCard(SessionState& s, int topRow, int sideRows, bool bottomEdge) {
    colourBright(s);
    // The top edge runs from column 27 to 62, and its corner sits at 63.
    printAt(s, topRow, 27, "\xDA" + repeat('\xC4', 35));
    colourNormal(s);
    printAt(s, topRow, 63, "\xB7");
    for (int row = topRow + 1; row <= topRow + sideRows; ++row) {
        colourBright(s);
        printAt(s, row, 27, "\xB3");
        colourNormal(s);
        printAt(s, row, 63, "\xBA");
    }
    // The last card starts at row 23 with two side rows, which reaches the screen's last row, 25,
    // so it is drawn without a bottom edge.
    if (!bottomEdge) return;
    colourBright(s);
    printAt(s, topRow + sideRows + 1, 27, "\xD4");
    colourNormal(s);
    printAt(s, topRow + sideRows + 1, 28, repeat('\xCD', 35) + "\xBC");
}

}  // namespace

void drawBackground(SessionState& s) {
    setColour(s, 7, 1);
    clearScreen(s);
    setColour(s, 11, 11);
    for (int row = 1; row <= 3; ++row) printAt(s, row, 1, repeat(' ', 80));
    // The cyan area ends on a diagonal, four columns further left on each row.
    int row = 4;
    // Widths 79, 75, ..., 3 give 20 rows, 4 to 23. Each row ends in a half block right after its
    // cyan run.
    for (int width = 79; width >= 3; width -= 4, ++row) {
        setColour(s, 11, 11);
        printAt(s, row, 1, repeat(' ', width));
        setColour(s, 9, 9);
        print(s, "\xDE");
    }
    // The logo is drawn on rows 1 to 7 over the cyan area just drawn.
    setColour(s, 12, 12);
    printAt(s, 1, 3, repeat('\xDC', 4));
    printAt(s, 2, 2, "\xDC" + repeat('\xDB', 5) + "\xDC");
    printAt(s, 3, 1, "\xDC" + repeat('\xDB', 7) + "\xDC");
    printAt(s, 4, 1, repeat('\xDB', 9));
    printAt(s, 5, 1, "\xDE" + repeat('\xDB', 7) + "\xDD");
    printAt(s, 6, 2, "\xDF" + repeat('\xDB', 5) + "\xDF");
    printAt(s, 7, 3, repeat('\xDF', 4));
}

void drawStatusPanel(SessionState& s) {
    raisedBox(s, 6, 66, 9, 13);
    colourNormal(s);
    printAt(s, 7, 68, "Rec");
    print(s, "#");
    colourBright(s);
    print(s, " of_");
    colourNormal(s);
    print(s, "#");
    colourBright(s);
    print(s, "Cl");
    colourNormal(s);
    print(s, "#");
    colourBright(s);
    printAt(s, 9, 69, "Drive\\Dir");
    printAt(s, 11, 71, "File");
    printAt(s, 13, 69, "Press\xF9" "For");
    colourNormal(s);
    printAt(s, 14, 68, "[ESC]\xF9" "EDIT");
    printAt(s, 15, 69, "& SCROLL");
}

void drawCardFrames(SessionState& s) {
    // The top card's upper edge lies above the screen: only its sides and bottom show.
    for (int row = 1; row <= 4; ++row) {
        colourBright(s);
        printAt(s, row, 27, "\xB3");
        colourNormal(s);
        printAt(s, row, 63, "\xBA");
    }
    colourBright(s);
    printAt(s, 5, 27, "\xD4");
    colourNormal(s);
    printAt(s, 5, 28, repeat('\xCD', 35) + "\xBC");

    drawCard(s, 7, 5, true);
    drawCard(s, 15, 5, true);
    drawCard(s, 23, 2, false);

    // The memo box is drawn only while the memo is shown, before the about box.
    if (s.memoVisible) raisedBox(s, 8, 2, 4, 20);
    drawAboutBox(s);
}

void drawAboutBox(SessionState& s) {
    raisedBox(s, 15, 2, 8, 19);
    colourBright(s);
    printAt(s, 16, 3, "Quorva");
    colourNormal(s);
    print(s, " Version 1.2c");
    colourNormal(s);
    // The cursor is left at the top-left corner.
    locate(s, 1, 1);
}

}  // namespace quorva
