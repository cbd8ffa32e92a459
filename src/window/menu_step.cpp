/*
 * Lays out the pop-up menu and applies one key or mouse report to its highlight, without drawing.
 * Up, Down, Home and End move the highlight, wrapping at the ends; Enter chooses it and Esc
 * leaves; a positive key code jumps to the next item beginning with that letter. Mouse reports go
 * to stepMouse, which finds the item under the pointer with menuItemAt.
 */
#include "window/menu_step.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/key_codes.h"

namespace quorva {

namespace {

char firstNonBlank(std::string_view text) {
    for (char ch : text)
        if (ch != ' ') return ch;
    return '\0';
}

int itemCount(const Menu& menu) { return static_cast<int>(menu.items.size()); }

// The next item after the highlighted one, wrapping round, whose first
// non-blank character is `wanted`; the highlighted item itself is not tried.
int itemStartingWith(const Menu& menu, int highlighted, char wanted) {
    const int count = itemCount(menu);
    for (int step = 1; step < count; ++step) {
        // Items are 1-based: with 4 items and item 3 highlighted, steps 1 to 3 try items 4, 1 and
        // 2.
        const int item = (highlighted - 1 + step) % count + 1;
        if (firstNonBlank(menu.items[static_cast<std::size_t>(item - 1)]) == wanted) return item;
    }
    return 0;
}

MenuStep moveTo(int item) { return MenuStep{MenuState{item, true}, std::nullopt}; }

MenuStep stepMouse(const Menu& menu, MenuState state, const InputEvent& event) {
    const int item = menuItemAt(menu, event.row, event.column);
    if (event.mouse == MouseAction::Release) {
        // A release off the items ends nothing and leaves the state as it was.
        if (item == 0) return MenuStep{state, std::nullopt};
        return MenuStep{MenuState{item, true}, MenuResult{item, 0}};
    }
    if (item != 0) return moveTo(item);
    // Dragging off the items with the button down takes the highlight away.
    state.lit = false;
    return MenuStep{state, std::nullopt};
}

}  // namespace

Rect menuFrame(const Menu& menu) {
    std::size_t longest = 0;
    for (std::string_view item : menu.items) longest = std::max(longest, item.size());
    // Left 5, top 3, longest item 10 and three items give left 6, top 4, right 19, bottom 8: 14
    // columns and 5 rows.
    return Rect{menu.left + 1, menu.top + 1, menu.left + static_cast<int>(longest) + 4, menu.top + itemCount(menu) + 2};
}

int menuItemAt(const Menu& menu, int row, int column) {
    const Rect frame = menuFrame(menu);
    const Rect inside = interiorOf(frame, menu.style.border);
    // The 0-based row plus one is the screen row; item 1 lies just below the frame's top border.
    const int item = row + 1 - frame.top;
    if (item < 1 || item > itemCount(menu)) return 0;
    if (column + 1 < inside.left || column + 1 > inside.right) return 0;
    return item;
}

MenuStep stepMenu(const Menu& menu, MenuState state, const InputEvent& event) {
    if (event.isMouse()) return stepMouse(menu, state, event);
    const int count = itemCount(menu);
    const int current = state.highlighted;
    switch (event.key) {
        case keys::Down: return moveTo(current == count ? 1 : current + 1);
        case keys::Up: return moveTo(current == 1 ? count : current - 1);
        case keys::Home: return moveTo(1);
        case keys::End: return moveTo(count);
        case keys::Enter: return MenuStep{state, MenuResult{current, 0}};
        case keys::Esc: return MenuStep{state, MenuResult{0, keys::Esc}};
        default: break;
    }
    // Every positive code ends here, matched or not, so only codes of 0 or below reach the
    // exit-key check.
    if (event.key > 0) {
        // A letter moves the highlight to the next item it begins, without choosing it.
        const int item = itemStartingWith(menu, current, upperAscii(static_cast<char>(event.key)));
        return item != 0 ? moveTo(item) : MenuStep{state, std::nullopt};
    }
    if (menu.exitKeys.contains(event.key)) return MenuStep{state, MenuResult{0, event.key}};
    return MenuStep{state, std::nullopt};
}

}  // namespace quorva
