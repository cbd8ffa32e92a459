/*
 * Draws each menu item on its own interior row of the menu's window, the lit highlighted one in
 * kHighlight and the rest in the menu colour's low byte.
 */
#include "window/menu_view.h"

#include "window/window_drawing.h"

namespace quorva {

namespace {

constexpr int kHighlight = 0x70;

}  // namespace

void drawMenuItems(Ui& ui, const Menu& menu, const Window& frame, const MenuState& state) {
    const Rect inside = frame.interior();
    for (int item = 1; item <= static_cast<int>(menu.items.size()); ++item) {
        // While a drag holds the button off the items, no item is highlighted.
        const int colour = state.lit && item == state.highlighted ? kHighlight : menu.style.colour & 0xFF;
        putLine(ui, frame.outer.top + item, inside.left, inside.width(), menu.items[static_cast<std::size_t>(item - 1)],
                colour);
    }
}

}  // namespace quorva
