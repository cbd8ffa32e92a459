#pragma once
// The bytes that bring the terminal from what it shows to the screen buffer:
// only the cells that changed, the cursor put where the screen has it, every
// colour and mode change made with the terminal's own strings. All of it is
// gathered in one string, sent to the terminal in one write.

#include <array>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_colours.h"

namespace quorva {

class TerminalPainter {
public:
    // `glyphs`: the UTF-8 text each CP437 code shows as on this terminal.
    TerminalPainter(const TerminalCapabilities& caps, ColourDepth depth, const std::array<std::string, 256>& glyphs);

    // Appends to `out` what shows `screen` on a terminal of `lines` x
    // `columns` (at least 80 x 25).
    void paint(const Screen& screen, int lines, int columns, std::string& out);
    // Appends the request to make the terminal bigger, on a cleared terminal
    // (nothing when it is shown already).
    void paintEnlargeRequest(int lines, int columns, std::string& out);
    // The terminal's contents, cursor and modes are no longer known (after a
    // resize, Ctrl+L, or a time in the shell): the next paint starts afresh.
    void forget();

private:
    std::string colourString(const std::string& capability, int selector, int pc) const;
    void moveTo(int row, int column, std::string& out);
    void setColour(const TerminalColour& colour, std::string& out);
    void resetAttributes(std::string& out);
    void showCursor(const Screen& screen, std::string& out);

    const TerminalCapabilities& caps_;
    ColourDepth depth_;
    const std::array<std::string, 256>& glyphs_;
    bool ansiCursorAddress_;  // cup is the usual CSI row;column H
    std::array<std::string, 16> foregrounds_;
    std::array<std::string, 8> backgrounds_;

    Screen shown_;
    bool shownValid_ = false;
    int cursorShown_ = -1;  // 0 hidden, 1 underline, 2 block; -1 unknown
    std::optional<TerminalColour> colour_;  // the terminal's current colour; nothing: unknown
    int row_ = -1;                          // where the terminal's cursor is; -1: unknown
    int column_ = -1;
    int requestLines_ = 0;  // the size the enlarge request on the terminal was made for; 0: none shown
    int requestColumns_ = 0;
};

}  // namespace quorva
