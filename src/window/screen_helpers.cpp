/*
 * Writes text through the screen's cursor in Ui::textColour; positions are taken 1-based and
 * stored 0-based.
 */
#include "window/screen_helpers.h"

#include "window/ui.h"

namespace quorva {

void setColour(Ui& ui, int foreground, int background) {
    int blink = (foreground & 16) ? 0x80 : 0;
    // Bit 16 of the foreground becomes the blink bit 0x80, the background's low three bits fill
    // bits 4 to 6, and the foreground's low four bits fill the rest. Example: setColour(0, 7)
    // gives 0x70, the Ui's starting colour, and (15, 7) gives 0x7F.
    ui.textColour = static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void colourNormal(Ui& ui) { setColour(ui, 0, 7); }
void colourBright(Ui& ui) { setColour(ui, 15, 7); }

void locate(Ui& ui, int row, int column) {
    ui.console.screen.cursorRow = row - 1;
    ui.console.screen.cursorColumn = column - 1;
}

void showCursor(Ui& ui, bool visible) { ui.console.screen.cursorVisible = visible; }

void print(Ui& ui, std::string_view text) {
    Screen& screen = ui.console.screen;
    for (char ch : text) {
        // Once the cursor has wrapped past the last row, the rest of the text is dropped and the
        // row is put back on the last one.
        if (screen.cursorRow >= kScreenRows) break;
        if (Screen::inside(screen.cursorRow, screen.cursorColumn))
            screen.at(screen.cursorRow, screen.cursorColumn) = Cell{static_cast<std::uint8_t>(ch), ui.textColour};
        if (++screen.cursorColumn >= kScreenColumns) {
            screen.cursorColumn = 0;
            ++screen.cursorRow;
        }
    }
    if (screen.cursorRow >= kScreenRows) screen.cursorRow = kScreenRows - 1;
}

void printAt(Ui& ui, int row, int column, std::string_view text) {
    locate(ui, row, column);
    print(ui, text);
}

void showError(Ui& ui, std::string_view text) {
    alertTone(ui);
    colourBright(ui);
    printAt(ui, 23, 3, text);
    colourNormal(ui);
}

// The box is innerWidth + 2 cells wide and innerRows + 2 tall. The top row up to its last cell and
// the whole left column are bright; the right column and the rest of the bottom row are normal.
void raisedBox(Ui& ui, int row, int column, int innerRows, int innerWidth) {
    locate(ui, row, column);
    showCursor(ui, false);
    const std::string inner(static_cast<std::size_t>(innerWidth), ' ');
    colourBright(ui);
    printAt(ui, row, column, "\xDA" + std::string(static_cast<std::size_t>(innerWidth), '\xC4'));
    colourNormal(ui);
    print(ui, "\xB7");
    for (int r = 1; r <= innerRows; ++r) {
        colourBright(ui);
        printAt(ui, row + r, column, "\xB3");
        colourNormal(ui);
        print(ui, inner + "\xBA");
    }
    colourBright(ui);
    printAt(ui, row + innerRows + 1, column, "\xD4");
    colourNormal(ui);
    print(ui, std::string(static_cast<std::size_t>(innerWidth), '\xCD') + "\xBC");
}

void alertTone(Ui& ui) { ui.console.tone(kAlertTone); }
void recordClick(Ui& ui) { ui.console.tone(kRecordClick); }

void clearScreen(Ui& ui) {
    for (auto& row : ui.console.screen.cells)
        for (Cell& cell : row) cell = Cell{' ', ui.textColour};
    locate(ui, 1, 1);
}

std::string signedNumber(long long value) {
    // std::to_string already writes the minus sign, so only zero and above get the leading space:
    // 0 gives " 0".
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string numberText(long long value) { return signedNumber(value) + " "; }

}  // namespace quorva
