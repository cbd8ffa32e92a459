#include "platform/terminal_painter.h"

#include <algorithm>
#include <cstdio>

#include "platform/enlarge_request.h"

namespace quorva {

namespace {

// A colour the terminal is not in: its default after the attributes are reset.
constexpr TerminalColour kAttributesReset{-1, -1, false, false, false};

// Unchanged cells in a gap this short are written again rather than jumped
// over: a cursor move takes more bytes than they do.
constexpr int kLongestRewrittenGap = 3;

}  // namespace

TerminalPainter::TerminalPainter(const TerminalCapabilities& caps, ColourDepth depth,
                                 const std::array<std::string, 256>& glyphs)
    : caps_(caps), depth_(depth), glyphs_(glyphs), ansiCursorAddress_(caps.cursorAddress == "\x1b[%i%p1%d;%p2%dH") {
    if (depth_ == ColourDepth::None) return;
    for (int pc = 0; pc < 16; ++pc) {
        foregrounds_[static_cast<std::size_t>(pc)] = colourString(caps_.setForeground, 38, pc);
        if (pc < 8) backgrounds_[static_cast<std::size_t>(pc)] = colourString(caps_.setBackground, 48, pc);
    }
}

// What selects PC colour `pc` through `capability` (setaf or setab), or,
// in true colour, the SGR `selector` (38 foreground, 48 background) with
// its RGB value, which terminal entries do not describe.
std::string TerminalPainter::colourString(const std::string& capability, int selector, int pc) const {
    switch (depth_) {
        case ColourDepth::TrueColour: {
            const Rgb rgb = vgaRgb(pc);
            char text[32];
            const int length =
                std::snprintf(text, sizeof text, "\x1b[%d;2;%d;%d;%dm", selector, rgb.red, rgb.green, rgb.blue);
            return std::string(text, static_cast<std::size_t>(length));
        }
        case ColourDepth::Palette256: return withParameters(capability, paletteIndexOf(pc));
        default: return withParameters(capability, caps_.pcColourNumbers ? pc : ansiOfPc(pc) + (pc & 8));
    }
}

void TerminalPainter::forget() {
    shownValid_ = false;
    requestLines_ = requestColumns_ = 0;
    cursorShown_ = -1;
    colour_.reset();
    row_ = column_ = -1;
}

void TerminalPainter::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) return;
    if (ansiCursorAddress_) {
        char text[24];
        const int length = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
        out.append(text, static_cast<std::size_t>(length));
    } else {
        out += withParameters(caps_.cursorAddress, row, column);
    }
    row_ = row;
    column_ = column;
}

void TerminalPainter::resetAttributes(std::string& out) {
    out += caps_.attributesOff;
    colour_ = kAttributesReset;
}

void TerminalPainter::setColour(const TerminalColour& colour, std::string& out) {
    if (colour_ == colour) return;
    // An attribute is turned off only by turning them all off.
    if (!colour_ || (colour_->bold && !colour.bold) || (colour_->blink && !colour.blink) ||
        (colour_->reverse && !colour.reverse))
        resetAttributes(out);
    if (colour.bold && !colour_->bold) out += caps_.bold;
    if (colour.blink && !colour_->blink) out += caps_.blink;
    if (colour.reverse && !colour_->reverse) out += caps_.reverse;
    if (depth_ != ColourDepth::None) {
        if (colour.foreground != colour_->foreground) out += foregrounds_[static_cast<std::size_t>(colour.foreground)];
        if (colour.background != colour_->background) out += backgrounds_[static_cast<std::size_t>(colour.background)];
    }
    colour_ = colour;
}

void TerminalPainter::paint(const Screen& screen, int lines, int columns, std::string& out) {
    if (!shownValid_) {
        resetAttributes(out);
        out += caps_.clearScreen;
        row_ = column_ = -1;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        const auto& cells = screen.cells[static_cast<std::size_t>(row)];
        const auto& before = shown_.cells[static_cast<std::size_t>(row)];
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& cell = cells[static_cast<std::size_t>(column)];
            if (shownValid_ && cell == before[static_cast<std::size_t>(column)]) continue;
            const TerminalColour colour = terminalColour(cell.ch, cell.attr, depth_);
            // A short run of unchanged cells in the current colour is written again.
            if (row == row_ && column > column_ && column - column_ <= kLongestRewrittenGap && colour_ == colour) {
                bool sameColour = true;
                for (int c = column_; c < column && sameColour; ++c) {
                    const Cell& gap = cells[static_cast<std::size_t>(c)];
                    sameColour = terminalColour(gap.ch, gap.attr, depth_) == colour;
                }
                if (sameColour)
                    for (; column_ < column; ++column_) out += glyphs_[cells[static_cast<std::size_t>(column_)].ch];
            }
            const bool lastCell = row == lines - 1 && column == columns - 1;
            // Writing the terminal's last cell would scroll it where the
            // margin wraps at once: wrapping is turned off for it, or, where
            // it cannot be, the cell is left as it is.
            const bool wrapsAtOnce = caps_.autoMargins && !caps_.wrapsLate;
            if (lastCell && wrapsAtOnce && caps_.marginsOff.empty()) continue;
            moveTo(row, column, out);
            setColour(colour, out);
            if (lastCell && wrapsAtOnce) out += caps_.marginsOff;
            out += glyphs_[cell.ch];
            if (lastCell && wrapsAtOnce) out += caps_.marginsOn;
            // At the right margin the cursor may wrap or wait: its place is not known.
            if (column == columns - 1)
                row_ = column_ = -1;
            else
                column_ = column + 1;
        }
    }
    shown_ = screen;
    shownValid_ = true;
    showCursor(screen, out);
}

void TerminalPainter::showCursor(const Screen& screen, std::string& out) {
    int wanted = 0;
    if (screen.cursorVisible) wanted = screen.cursorTop <= screen.cursorBottom / 2 ? 2 : 1;
    moveTo(std::clamp(screen.cursorRow, 0, kScreenRows - 1), std::clamp(screen.cursorColumn, 0, kScreenColumns - 1),
           out);
    if (wanted == cursorShown_) return;
    if (wanted == 0) {
        out += caps_.cursorHidden;
    } else if (!caps_.cursorShape.empty()) {
        out += caps_.cursorNormal;
        // DECSCUSR 1 blinking block, 3 blinking underline, as a PC cursor blinks.
        out += withParameters(caps_.cursorShape, wanted == 2 ? 1 : 3);
    } else {
        // Without DECSCUSR: "very visible" is a block where the terminal has one.
        out += wanted == 2 && !caps_.cursorVeryVisible.empty() ? caps_.cursorVeryVisible : caps_.cursorNormal;
    }
    cursorShown_ = wanted;
}

void TerminalPainter::paintEnlargeRequest(int lines, int columns, std::string& out) {
    if (lines == requestLines_ && columns == requestColumns_) return;
    forget();
    requestLines_ = lines;
    requestColumns_ = columns;
    resetAttributes(out);
    out += caps_.clearScreen;
    int row = 0;
    for (const std::string& line : enlargeRequest(columns, lines)) {
        if (row >= lines) break;
        moveTo(row, 0, out);
        out += line.substr(0, static_cast<std::size_t>(columns));
        row_ = column_ = -1;
        ++row;
    }
    out += caps_.cursorHidden;
}

}  // namespace quorva
