#include "window/pick_list.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "window/cell_colour.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

struct ListView {
    Ui& ui;
    const Window& w;
    const std::vector<std::string>& items;
    std::uint8_t colour;
    int top = 0;  // index of the entry on the first interior line

    int height() const { return w.interiorHeight(); }
    int count() const { return static_cast<int>(items.size()); }
    // Indexes are held in 8 bits: entries past index 254 cannot be reached.
    int last() const { return std::min(count(), 255) - 1; }

    void put(int row, int column, std::uint8_t ch, std::uint8_t attr) const {
        if (Screen::inside(row - 1, column - 1)) ui.console.screen.at(row - 1, column - 1) = Cell{ch, cellColour(attr)};
    }

    // Row (1-based) of the scroll bar's thumb for the highlighted index.
    int thumbRow(int index) const {
        const int track = height() - 2;
        if (track < 1) return -1;
        const int span = std::max(1, last());
        return w.interiorTop() + 1 + (index * (track - 1)) / span;
    }

    void draw(int index) const {
        for (int line = 0; line < height(); ++line) {
            const int entry = top + line;
            const std::string text = entry < count() ? items[static_cast<std::size_t>(entry)] : std::string();
            const std::uint8_t attr = entry == index ? swappedCellColour(colour) : colour;
            for (int i = 0; i < w.interiorWidth(); ++i) {
                const auto ch = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                                                                  : std::uint8_t{' '};
                put(w.interiorTop() + line, w.interiorLeft() + i, ch, attr);
            }
        }
        if (height() < 2) return;
        const int bar = w.right;
        put(w.interiorTop(), bar, 24, swappedCellColour(colour));
        put(w.interiorBottom(), bar, 25, swappedCellColour(colour));
        for (int row = w.interiorTop() + 1; row < w.interiorBottom(); ++row) put(row, bar, 177, colour);
        const int thumb = thumbRow(index);
        if (thumb > 0) put(thumb, bar, 219, colour);
    }

    void scrollTo(int index) {
        if (index < top) top = index;
        if (index >= top + height()) top = index - height() + 1;
    }
};

}  // namespace

PickResult pickFromList(Ui& ui, int window, int colour, const std::vector<std::string>& items,
                        int startIndex) {
    if (!windowOpen(ui, window) || items.empty()) return PickResult{-1, 0};
    const Window& w = ui.windowLayer.windows[static_cast<std::size_t>(window)];
    ListView view{ui, w, items, static_cast<std::uint8_t>(colour & 0xFF)};
    const int last = view.last();
    int index = std::clamp(startIndex, 0, last);
    view.scrollTo(index);

    const bool mouse = ui.console.hasMouse();
    if (mouse) ui.console.showPointer(true);
    ui.console.screen.cursorVisible = false;
    bool dragging = false;
    int pressed = -1;

    for (;;) {
        view.draw(index);
        InputEvent event = ui.console.readInput();
        if (event.isMouse()) {
            if (!mouse) continue;
            const int row = event.row + 1, column = event.column + 1;
            const bool onBar = column == w.right && row >= w.interiorTop() && row <= w.interiorBottom();
            const bool onEntry = column >= w.interiorLeft() && column <= w.interiorRight() && row >= w.interiorTop() &&
                                 row <= w.interiorBottom() && view.top + row - w.interiorTop() <= last;
            if (event.mouse == MouseAction::Release) {
                dragging = false;
                if (onEntry && pressed == view.top + row - w.interiorTop()) return PickResult{1, pressed};
                pressed = -1;
                continue;
            }
            if (dragging && column == w.right) {
                // Dragging the thumb: the index follows its row on the track.
                const int track = view.height() - 2;
                const int position = std::clamp(row - w.interiorTop() - 1, 0, std::max(0, track - 1));
                index = track > 1 ? position * last / (track - 1) : 0;
            } else if (onEntry) {
                index = view.top + row - w.interiorTop();
                pressed = index;
            } else if (onBar && event.mouse == MouseAction::Press) {
                const int thumb = view.thumbRow(index);
                if (row == w.interiorTop()) index = 0;
                else if (row == w.interiorBottom()) index = last;
                else if (row == thumb) dragging = true;
                else if (row < thumb) index = std::max(0, index - view.height());
                else index = std::min(last, index + view.height());
            }
            view.scrollTo(index);
            continue;
        }
        switch (event.key) {
            case keys::Up: index = std::max(0, index - 1); break;
            case keys::Down: index = std::min(last, index + 1); break;
            case keys::Home: index = 0; break;
            case keys::End: index = last; break;
            case keys::PgUp: index = std::max(0, index - view.height()); break;
            case keys::PgDn: index = std::min(last, index + view.height()); break;
            case keys::Enter: return PickResult{1, index};
            case keys::Esc: return PickResult{0, index};
            default: break;
        }
        view.scrollTo(index);
    }
}

}  // namespace quorva
