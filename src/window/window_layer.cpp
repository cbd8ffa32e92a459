/*
 * Keeps the numbered windows in the Ui's window layer and draws them straight into the console's
 * screen buffer. Opening saves the cells under the outer rectangle before the frame is drawn, and
 * closing writes them back and empties the slot. printInWindow writes through each window's own
 * 0-based cursor, wrapping and scrolling inside the interior. Cells are written through putCell,
 * which turns 1-based positions into buffer indexes and drops any cell off the screen.
 */
#include "window/window_layer.h"

#include <algorithm>
#include <array>

#include "window/cell_colour.h"
#include "window/window_drawing.h"

namespace quorva {

namespace {

Window* openWindowAt(Ui& ui, int window) {
    // The window belongs to the non-const ui, so casting away const on the found pointer is
    // allowed.
    return const_cast<Window*>(openWindowAt(static_cast<const Ui&>(ui), window));
}

// Moves the window cursor to the start of the next interior line, scrolling
// the interior up when it is already on the last one.
void newLine(Ui& ui, Window& w) {
    const Rect inside = w.interior();
    w.cursorColumn = 0;
    // Example: in an interior three lines tall, the cursor scrolls once it is already on row 2.
    if (w.cursorRow + 1 < inside.height()) {
        ++w.cursorRow;
        return;
    }
    Screen& screen = ui.console.screen;
    // Each interior row but the first is copied one row up. The cursor stays on the last row,
    // which is then blanked in the window's colour.
    for (int row = inside.top; row < inside.bottom; ++row)
        for (int column = inside.left; column <= inside.right; ++column)
            if (Screen::inside(row, column - 1) && Screen::inside(row - 1, column - 1))
                screen.at(row - 1, column - 1) = screen.at(row, column - 1);
    for (int column = inside.left; column <= inside.right; ++column) putCell(ui, inside.bottom, column, ' ', w.colour);
}

void fill(Ui& ui, const Rect& area, std::uint8_t colour) {
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column) putCell(ui, row, column, ' ', colour);
}

}  // namespace

void putCell(Ui& ui, int row, int column, std::uint8_t ch, int colour) {
    // Positions arrive 1-based; the colour goes through cellColour before it is stored.
    if (Screen::inside(row - 1, column - 1)) ui.console.screen.at(row - 1, column - 1) = Cell{ch, cellColour(colour)};
}

void putLine(Ui& ui, int row, int left, int width, std::string_view text, int colour) {
    for (int i = 0; i < width; ++i) {
        // Text longer than width is cut, and shorter text is padded with blanks.
        const auto ch = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                                                          : std::uint8_t{' '};
        putCell(ui, row, left + i, ch, colour);
    }
}

int initWindowLayer(Ui& ui, int mode) {
    // Any other mode leaves the windows as they are. Mode 5 resets every slot without writing any
    // saved cells back.
    if (mode != 5) return -1;
    for (Window& w : ui.windowLayer.windows) w = Window{};
    return 0;
}

const Window* openWindowAt(const Ui& ui, int window) {
    // Slot 0 is never handed out.
    if (window < 1 || window > kMaxWindows) return nullptr;
    const Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    return w.open ? &w : nullptr;
}

bool windowOpen(const Ui& ui, int window) { return openWindowAt(ui, window) != nullptr; }

void saveRectangle(Ui& ui, Window& w) {
    w.saved.clear();
    for (int row = w.outer.top; row <= w.outer.bottom; ++row)
        for (int column = w.outer.left; column <= w.outer.right; ++column)
            w.saved.push_back(Screen::inside(row - 1, column - 1) ? ui.console.screen.at(row - 1, column - 1) : Cell{});
}

void restoreRectangle(Ui& ui, const Window& w) {
    std::size_t i = 0;
    for (int row = w.outer.top; row <= w.outer.bottom; ++row)
        for (int column = w.outer.left; column <= w.outer.right; ++column, ++i)
            if (Screen::inside(row - 1, column - 1) && i < w.saved.size())
                ui.console.screen.at(row - 1, column - 1) = w.saved[i];
}

void drawWindowFrame(Ui& ui, Window& w, std::string_view title) {
    struct Characters {
        std::uint8_t topLeft, topRight, top, bottomLeft, bottomRight, bottom, side, bracketLeft, bracketRight;
    };
    static constexpr std::array<Characters, kBorderStyles> kCharacters = {{
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {218, 191, 196, 192, 217, 196, 179, 180, 195},
        {201, 187, 205, 200, 188, 205, 186, 181, 198},
        {176, 176, 176, 176, 176, 176, 176, 176, 176},
        {177, 177, 177, 177, 177, 177, 177, 177, 177},
        {178, 178, 178, 178, 178, 178, 178, 178, 178},
        {219, 219, 219, 219, 219, 219, 219, 219, 219},
        {254, 254, 205, 254, 254, 205, 186, 181, 198},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    }};
    const Rect& o = w.outer;
    if (w.border != Border::None) {
        // The table is indexed by the border's enum value and has kBorderStyles rows.
        const Characters& ch = kCharacters[static_cast<std::size_t>(w.border)];
        const std::uint8_t c = w.colour;
        putCell(ui, o.top, o.left, ch.topLeft, c);
        putCell(ui, o.top, o.right, ch.topRight, c);
        putCell(ui, o.bottom, o.left, ch.bottomLeft, c);
        putCell(ui, o.bottom, o.right, ch.bottomRight, c);
        for (int column = o.left + 1; column < o.right; ++column) {
            putCell(ui, o.top, column, ch.top, c);
            putCell(ui, o.bottom, column, ch.bottom, c);
        }
        for (int row = o.top + 1; row < o.bottom; ++row) {
            putCell(ui, row, o.left, ch.side, c);
            putCell(ui, row, o.right, ch.side, c);
        }
        // A title that does not fit with its brackets and spaces is left out, not cut.
        title = title.substr(0, std::min<std::size_t>(title.size(), 40));
        const int width = o.right - o.left - 1;
        const int length = static_cast<int>(title.size());
        // The title needs length + 4 cells: two brackets and two spaces. Example: outer columns 1
        // to 22 give width 20, and a six-letter title puts its left bracket at 1 + (20 - 3 - 6) /
        // 2 + 1 = 7 and its right one at 16, leaving five cells on each side.
        if (!title.empty() && width - 3 >= 0 && length < width - 3) {
            int column = o.left + (width - 3 - length) / 2 + 1;
            putCell(ui, o.top, column++, ch.bracketLeft, c);
            putCell(ui, o.top, column++, ' ', c);
            for (char letter : title) putCell(ui, o.top, column++, static_cast<std::uint8_t>(letter), c);
            putCell(ui, o.top, column++, ' ', c);
            putCell(ui, o.top, column, ch.bracketRight, c);
        }
    }
    // Without a border the interior is the whole rectangle, so all of it is cleared.
    fill(ui, w.interior(), w.colour);
    w.cursorRow = 0;
    w.cursorColumn = 0;
}

int openWindow(Ui& ui, int window, const Rect& outer, WindowStyle style, std::string_view title) {
    auto inColumns = [](int c) { return c >= 1 && c <= 80; };
    auto inRows = [](int r) { return r >= 1 && r <= 43; };
    const int border = static_cast<int>(style.border);
    // Every check comes before the slot or the screen is touched, and a slot already open is
    // refused rather than reopened.
    if (!inColumns(outer.left) || !inColumns(outer.right) || !inRows(outer.top) || !inRows(outer.bottom) ||
        outer.left > outer.right || outer.top > outer.bottom || border < 0 || border >= kBorderStyles ||
        window < 1 || window > kMaxWindows || windowOpen(ui, window))
        return -1;
    // A bordered window needs room for its border on every side.
    if (style.border != Border::None && (outer.width() < 2 || outer.height() < 2)) return -1;
    Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    // Resetting the slot drops everything a previous window left in it, its saved cells included.
    w = Window{};
    w.outer = outer;
    w.border = style.border;
    w.colour = static_cast<std::uint8_t>(style.colour & 0xFF);
    // Saving must come before drawing, or the saved cells would be the frame itself.
    saveRectangle(ui, w);
    drawWindowFrame(ui, w, title);
    w.open = true;
    return window;
}

void closeWindow(Ui& ui, int window) {
    Window* w = openWindowAt(ui, window);
    if (!w) return;
    // The cells are written back before the slot is reset, because the reset discards them.
    restoreRectangle(ui, *w);
    *w = Window{};
}

int printInWindow(Ui& ui, int window, std::string_view text) {
    Window* w = openWindowAt(ui, window);
    if (!w) return -1;
    const Rect inside = w->interior();
    auto put = [&](std::uint8_t ch) {
        putCell(ui, inside.top + w->cursorRow, inside.left + w->cursorColumn, ch, w->colour);
        // Filling the interior's last column moves to the next line at once, scrolling when
        // needed.
        if (++w->cursorColumn >= inside.width()) newLine(ui, *w);
    };
    for (char c : text) {
        const auto ch = static_cast<std::uint8_t>(c);
        switch (ch) {
            case '\n':
            case '\r':
            // '~' breaks the line just as a newline or carriage return does.
            case '~': newLine(ui, *w); break;
            // A vertical tab homes the cursor without clearing anything; a form feed clears the
            // interior and homes it as well.
            case '\v': w->cursorRow = w->cursorColumn = 0; break;
            case '\f': clearWindow(ui, window); break;
            case '\t':
                // A tab writes at least one blank, then more up to the next column that is a
                // multiple of 8. From column 3 it fills 3 to 7; from column 8 it fills 8 to 15. A
                // wrap sets the column to 0, which ends it.
                do put(' ');
                while (w->cursorColumn % 8 != 0);
                break;
            default: put(ch); break;
        }
    }
    return window;
}

void clearWindow(Ui& ui, int window) {
    Window* w = openWindowAt(ui, window);
    if (!w) return;
    fill(ui, w->interior(), w->colour);
    w->cursorRow = w->cursorColumn = 0;
}

void clearWindowArea(Ui& ui, int window, const Rect& area) {
    Window* w = openWindowAt(ui, window);
    if (!w) return;
    const Rect inside = w->interior();
    // area is 0-based inside the interior and is clipped to it. An area wholly outside leaves left
    // past right or top past bottom, and fill then draws nothing.
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, inside.width() - 1),
                       std::min(area.bottom, inside.height() - 1)};
    fill(ui,
         Rect{inside.left + clipped.left, inside.top + clipped.top, inside.left + clipped.right,
              inside.top + clipped.bottom},
         w->colour);
}

void setWindowColour(Ui& ui, int window, int colour) {
    // Only later drawing takes the new colour; nothing already on the screen is repainted.
    if (Window* w = openWindowAt(ui, window)) w->colour = static_cast<std::uint8_t>(colour & 0xFF);
}

// Both take their ranges and leave the pointer as it is.
void setPointerColumns(Ui&, int, int) {}
void setPointerRows(Ui&, int, int) {}

void hidePointer(Ui& ui) {
    if (ui.console.hasMouse()) ui.console.showPointer(false);
}

}  // namespace quorva
