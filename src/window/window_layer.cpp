#include "window/window_layer.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "window/cell_colour.h"
#include "window/window_drawing.h"

namespace quorva {

namespace {

Window* openWindowAt(Ui& ui, int window) {
    if (window < 1 || window > kMaxWindows) return nullptr;
    Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    return w.open ? &w : nullptr;
}

void putCell(Ui& ui, int row, int column, std::uint8_t ch, std::uint8_t attr) {
    if (Screen::inside(row - 1, column - 1)) ui.console.screen.at(row - 1, column - 1) = Cell{ch, cellColour(attr)};
}

// Moves the window cursor to the start of the next interior line, scrolling
// the interior up when it is already on the last one.
void newLine(Ui& ui, Window& w) {
    w.cursorColumn = 0;
    if (w.cursorRow + 1 < w.interiorHeight()) {
        ++w.cursorRow;
        return;
    }
    Screen& screen = ui.console.screen;
    for (int row = w.interiorTop(); row < w.interiorBottom(); ++row)
        for (int column = w.interiorLeft(); column <= w.interiorRight(); ++column)
            if (Screen::inside(row, column - 1) && Screen::inside(row - 1, column - 1))
                screen.at(row - 1, column - 1) = screen.at(row, column - 1);
    for (int column = w.interiorLeft(); column <= w.interiorRight(); ++column)
        putCell(ui, w.interiorBottom(), column, ' ', w.colour);
}

void fillInterior(Ui& ui, const Window& w) {
    for (int row = w.interiorTop(); row <= w.interiorBottom(); ++row)
        for (int column = w.interiorLeft(); column <= w.interiorRight(); ++column) putCell(ui, row, column, ' ', w.colour);
}

}  // namespace

int initWindowLayer(Ui& ui, int mode) {
    if (mode != 5) return -1;
    for (Window& w : ui.windowLayer.windows) w = Window{};
    return 0;
}

bool windowOpen(const Ui& ui, int window) {
    return window >= 1 && window <= kMaxWindows && ui.windowLayer.windows[static_cast<std::size_t>(window)].open;
}

void saveRectangle(Ui& ui, Window& w) {
    w.saved.clear();
    for (int row = w.top; row <= w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column)
            w.saved.push_back(Screen::inside(row - 1, column - 1) ? ui.console.screen.at(row - 1, column - 1) : Cell{});
}

void restoreRectangle(Ui& ui, const Window& w) {
    std::size_t i = 0;
    for (int row = w.top; row <= w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column, ++i)
            if (Screen::inside(row - 1, column - 1) && i < w.saved.size())
                ui.console.screen.at(row - 1, column - 1) = w.saved[i];
}

void drawWindowFrame(Ui& ui, Window& w, std::string_view title) {
    struct Style {
        std::uint8_t topLeft, topRight, top, bottomLeft, bottomRight, bottom, side, bracketLeft, bracketRight;
    };
    static constexpr Style kStyles[9] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {218, 191, 196, 192, 217, 196, 179, 180, 195},
        {201, 187, 205, 200, 188, 205, 186, 181, 198},
        {176, 176, 176, 176, 176, 176, 176, 176, 176},
        {177, 177, 177, 177, 177, 177, 177, 177, 177},
        {178, 178, 178, 178, 178, 178, 178, 178, 178},
        {219, 219, 219, 219, 219, 219, 219, 219, 219},
        {254, 254, 205, 254, 254, 205, 186, 181, 198},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    if (w.border != 0) {
        const Style& st = kStyles[w.border];
        const std::uint8_t c = w.colour;
        putCell(ui, w.top, w.left, st.topLeft, c);
        putCell(ui, w.top, w.right, st.topRight, c);
        putCell(ui, w.bottom, w.left, st.bottomLeft, c);
        putCell(ui, w.bottom, w.right, st.bottomRight, c);
        for (int column = w.left + 1; column < w.right; ++column) {
            putCell(ui, w.top, column, st.top, c);
            putCell(ui, w.bottom, column, st.bottom, c);
        }
        for (int row = w.top + 1; row < w.bottom; ++row) {
            putCell(ui, row, w.left, st.side, c);
            putCell(ui, row, w.right, st.side, c);
        }
        // A title that does not fit with its brackets and spaces is left out, not cut.
        title = title.substr(0, std::min<std::size_t>(title.size(), 40));
        const int width = w.right - w.left - 1;
        const int length = static_cast<int>(title.size());
        if (!title.empty() && width - 3 >= 0 && length < width - 3) {
            int column = w.left + (width - 3 - length) / 2 + 1;
            putCell(ui, w.top, column++, st.bracketLeft, c);
            putCell(ui, w.top, column++, ' ', c);
            for (char ch : title) putCell(ui, w.top, column++, static_cast<std::uint8_t>(ch), c);
            putCell(ui, w.top, column++, ' ', c);
            putCell(ui, w.top, column, st.bracketRight, c);
        }
    }
    fillInterior(ui, w);
    w.cursorRow = 0;
    w.cursorColumn = 0;
}

int openWindow(Ui& ui, int left, int top, int right, int bottom, int border, int colour,
               std::string_view title, int window) {
    auto inColumns = [](int c) { return c >= 1 && c <= 80; };
    auto inRows = [](int r) { return r >= 1 && r <= 43; };
    if (!inColumns(left) || !inColumns(right) || !inRows(top) || !inRows(bottom) || left > right || top > bottom ||
        border < 0 || border > 8 || window < 1 || window > kMaxWindows || windowOpen(ui, window))
        return -1;
    // A bordered window needs room for its border on every side.
    if (border != 0 && (right - left < 1 || bottom - top < 1)) return -1;
    Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    w = Window{};
    w.left = left;
    w.top = top;
    w.right = right;
    w.bottom = bottom;
    w.border = border;
    w.colour = static_cast<std::uint8_t>(colour & 0xFF);
    saveRectangle(ui, w);
    drawWindowFrame(ui, w, title);
    w.open = true;
    return window;
}

void closeWindow(Ui& ui, int window) {
    Window* w = openWindowAt(ui, window);
    if (!w) return;
    restoreRectangle(ui, *w);
    *w = Window{};
}

int printInWindow(Ui& ui, int window, std::string_view text) {
    Window* w = openWindowAt(ui, window);
    if (!w) return -1;
    auto put = [&](std::uint8_t ch) {
        putCell(ui, w->interiorTop() + w->cursorRow, w->interiorLeft() + w->cursorColumn, ch, w->colour);
        if (++w->cursorColumn >= w->interiorWidth()) newLine(ui, *w);
    };
    for (char c : text) {
        const auto ch = static_cast<std::uint8_t>(c);
        switch (ch) {
            case 10:
            case 13:
            case '~': newLine(ui, *w); break;
            case 11: w->cursorRow = w->cursorColumn = 0; break;
            case 12: clearWindow(ui, window); break;
            case 9:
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
    fillInterior(ui, *w);
    w->cursorRow = w->cursorColumn = 0;
}

void clearWindowArea(Ui& ui, int window, int left, int top, int right, int bottom) {
    Window* w = openWindowAt(ui, window);
    if (!w) return;
    for (int row = std::max(top, 0); row <= std::min(bottom, w->interiorHeight() - 1); ++row)
        for (int column = std::max(left, 0); column <= std::min(right, w->interiorWidth() - 1); ++column)
            putCell(ui, w->interiorTop() + row, w->interiorLeft() + column, ' ', w->colour);
}

void setWindowColour(Ui& ui, int window, int colour) {
    if (Window* w = openWindowAt(ui, window)) w->colour = static_cast<std::uint8_t>(colour & 0xFF);
}

void setPointerColumns(Ui&, int, int) {}
void setPointerRows(Ui&, int, int) {}

void hidePointer(Ui& ui) {
    if (ui.console.hasMouse()) ui.console.showPointer(false);
}

}  // namespace quorva
