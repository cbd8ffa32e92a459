#include "window/field_view.h"

#include <algorithm>
#include <utility>

#include "window/cell_colour.h"

namespace quorva {

namespace {

// Screen position (0-based) of field position p (1-based).
std::pair<int, int> screenPlace(const FieldPlace& place, int p) {
    const Rect inside = place.window.interior();
    const int offset = place.column + p - 1;
    return {inside.top - 1 + place.row + offset / inside.width(), inside.left - 1 + offset % inside.width()};
}

}  // namespace

void drawFieldText(Ui& ui, const FieldPlace& place, const FieldState& field) {
    Screen& screen = ui.console.screen;
    const int bottomBorder = place.window.outer.bottom - 1;  // 0-based
    for (int p = 1; p <= static_cast<int>(field.text.size()); ++p) {
        const auto [row, column] = screenPlace(place, p);
        // A field longer than the window may run over its bottom border (which
        // closing restores) but never below it, where nothing would restore it.
        if (Screen::inside(row, column) && row <= bottomBorder)
            screen.at(row, column) = Cell{static_cast<std::uint8_t>(field.text[static_cast<std::size_t>(p - 1)]),
                                          cellColour(place.window.colour)};
    }
}

void drawField(Ui& ui, const FieldPlace& place, const FieldState& field) {
    drawFieldText(ui, place, field);
    Screen& screen = ui.console.screen;
    const auto [row, column] = screenPlace(place, field.position);
    screen.cursorRow = std::clamp(row, 0, std::min(kScreenRows, place.window.outer.bottom) - 1);
    screen.cursorColumn = std::clamp(column, 0, kScreenColumns - 1);
    screen.cursorVisible = true;
}

}  // namespace quorva
