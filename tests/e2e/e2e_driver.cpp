// A test fixture, not part of the product: shows a known screen of glyphs and
// colours on the terminal console and every decoded key or mouse event, so
// the end-to-end tests can read them back through tmux.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "driver_screen.h"
#include "platform/terminal_console.h"

namespace {

using quorva::Cell;
using quorva::InputEvent;
using quorva::MouseAction;

// Row and column are 1-based here and converted to 0-based for the screen. Any character whose
// cell falls outside the screen is dropped, so text running past the last column is cut off rather
// than wrapped. Example: row 1, column 1 writes cell (0, 0).
void put(quorva::Screen& screen, int row1, int column1, const std::string& text, std::uint8_t attr = 0x07) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int column = column1 - 1 + static_cast<int>(i);
        if (quorva::Screen::inside(row1 - 1, column))
            screen.at(row1 - 1, column) = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
}

void drawKnownScreen(quorva::Screen& screen) {
    // Every cell is first reset to a space in light grey on black, so no cell keeps whatever it
    // held before.
    for (auto& row : screen.cells)
        for (Cell& cell : row) cell = Cell{' ', 0x07};
    put(screen, 1, 1, "QUORVA TERMINAL TEST", 0x1F);
    // The code sets the row and column: code / 80 picks the row offset and code % 80 the column.
    // Codes 0-79 fill row 2, 80-159 row 3, 160-239 row 4, and 240-255 the first 16 cells of row 5.
    for (int code = 0; code < 256; ++code)
        screen.at(quorva::e2e::kFirstGlyphRow - 1 + code / 80, code % 80) = Cell{static_cast<std::uint8_t>(code), 0x07};
    for (const auto& sample : quorva::e2e::colourSamples())
        put(screen, quorva::e2e::kColourRow, sample.column, "#", sample.attr);
    put(screen, quorva::e2e::kPidRow, 1, "PID " + std::to_string(getpid()));
    // The bottom-right cell is written straight through at(), last of all, so that the tests can
    // check that drawing it did not scroll the terminal.
    screen.at(quorva::kScreenRows - 1, quorva::kScreenColumns - 1) = Cell{quorva::e2e::kCornerCode, 0x1E};
}

// Mouse row and column are printed as the event holds them. The tests expect 0-based cells here: a
// report for column 5, row 3 shows as "2 4". Any action that is neither Press nor Release is named
// DRAG.
std::string describe(const InputEvent& event) {
    if (!event.isMouse()) return "KEY " + std::to_string(event.key);
    const char* action = event.mouse == MouseAction::Press     ? "PRESS"
                         : event.mouse == MouseAction::Release ? "RELEASE"
                                                               : "DRAG";
    return std::string("MOUSE ") + action + " " + std::to_string(event.row) + " " + std::to_string(event.column);
}

}  // namespace

int main() {
    try {
        quorva::TerminalConsole console;
        drawKnownScreen(console.screen);
        // Showing the pointer is what turns mouse reporting on, as the xterm flag test checks.
        console.showPointer(true);
        console.screen.cursorVisible = true;
        // cursorRow is 0-based, so this places the cursor on the row just below the 1-based event
        // row.
        console.screen.cursorRow = quorva::e2e::kEventRow;
        console.screen.cursorColumn = 0;
        for (int count = 1;; ++count) {
            const InputEvent event = console.readInput();
            char number[8];
            // The modulo keeps the number to four digits, so it fits the 8-byte buffer; after 9999
            // it wraps to 0000.
            std::snprintf(number, sizeof number, "%04d", count % 10000);
            // The row is blanked across all 80 columns first, so a shorter description leaves no
            // tail from the previous one.
            put(console.screen, quorva::e2e::kEventRow, 1, std::string(80, ' '));
            put(console.screen, quorva::e2e::kEventRow, 1, "EVENT " + std::string(number) + " " + describe(event));
            // Mouse events are only shown; they never quit and never open the shell.
            if (event.isMouse()) continue;
            if (event.key == quorva::e2e::kQuitKey) return 0;
            if (event.key == quorva::e2e::kShellKey) {
                // The known screen is copied before the interpreter runs and put back afterwards.
                // The line written below the event row is what the shell test waits for.
                const quorva::Screen saved = console.screen;
                console.runCommandInterpreter(quorva::e2e::kShellBanner);
                console.screen = saved;
                put(console.screen, quorva::e2e::kEventRow + 1, 1, quorva::e2e::kBackFromShell);
            }
        }
    } catch (const quorva::TerminationRequest& request) {
        // A signal ends the driver with 128 plus its number, the shell's convention, after the
        // console is gone.
        return 128 + request.signal;
    } catch (const std::exception& error) {
        // Any other failure is reported on standard error and gives status 1.
        std::fprintf(stderr, "e2e driver: %s\n", error.what());
        return 1;
    }
}
