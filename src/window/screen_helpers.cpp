#include "window/screen_helpers.h"

#include "shell/session_state.h"

namespace quorva {

void setColour(SessionState& s, int foreground, int background) {
    int blink = (foreground & 16) ? 0x80 : 0;
    s.textColour = static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void colourNormal(SessionState& s) { setColour(s, 0, 7); }
void colourBright(SessionState& s) { setColour(s, 15, 7); }

void locate(SessionState& s, int row, int column) {
    s.console.screen.cursorRow = row - 1;
    s.console.screen.cursorColumn = column - 1;
}

void showCursor(SessionState& s, bool visible) { s.console.screen.cursorVisible = visible; }

void print(SessionState& s, std::string_view text) {
    Screen& screen = s.console.screen;
    for (char ch : text) {
        if (screen.cursorRow >= kScreenRows) break;
        if (Screen::inside(screen.cursorRow, screen.cursorColumn))
            screen.at(screen.cursorRow, screen.cursorColumn) = Cell{static_cast<std::uint8_t>(ch), s.textColour};
        if (++screen.cursorColumn >= kScreenColumns) {
            screen.cursorColumn = 0;
            ++screen.cursorRow;
        }
    }
    if (screen.cursorRow >= kScreenRows) screen.cursorRow = kScreenRows - 1;
}

void printAt(SessionState& s, int row, int column, std::string_view text) {
    locate(s, row, column);
    print(s, text);
}

void showError(SessionState& s, std::string_view text) {
    alertTone(s);
    colourBright(s);
    printAt(s, 23, 3, text);
    colourNormal(s);
}

void raisedBox(SessionState& s, int row, int column, int innerRows, int innerWidth) {
    locate(s, row, column);
    showCursor(s, false);
    const std::string inner(static_cast<std::size_t>(innerWidth), ' ');
    colourBright(s);
    printAt(s, row, column, "\xDA" + std::string(static_cast<std::size_t>(innerWidth), '\xC4'));
    colourNormal(s);
    print(s, "\xB7");
    for (int r = 1; r <= innerRows; ++r) {
        colourBright(s);
        printAt(s, row + r, column, "\xB3");
        colourNormal(s);
        print(s, inner + "\xBA");
    }
    colourBright(s);
    printAt(s, row + innerRows + 1, column, "\xD4");
    colourNormal(s);
    print(s, std::string(static_cast<std::size_t>(innerWidth), '\xCD') + "\xBC");
}

void alertTone(SessionState& s) { s.console.tone(950, 1); }
void recordClick(SessionState& s) { s.console.tone(90, 0.25); }

void clearScreen(SessionState& s) {
    for (auto& row : s.console.screen.cells)
        for (Cell& cell : row) cell = Cell{' ', s.textColour};
    locate(s, 1, 1);
}

std::string signedNumber(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string numberText(long long value) { return signedNumber(value) + " "; }

}  // namespace quorva
