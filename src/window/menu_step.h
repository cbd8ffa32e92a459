#pragma once
// The pop-up menu as a state and a step: where the highlight is, and what a
// key or a mouse report does to it. Nothing here draws or waits.

#include <optional>

#include "platform/console.h"
#include "window/popup_menu.h"
#include "window/rect.h"

namespace quorva {

struct MenuState {
    int highlighted = 1;  // the item with the highlight, 1-based
    bool lit = true;      // false while the mouse holds the button off the items
    bool operator==(const MenuState&) const = default;
};

struct MenuStep {
    MenuState state{};
    std::optional<MenuResult> result{};  // set when the menu ends
};

// The menu's outer rectangle: `count` + 2 rows, the longest item + 4 columns,
// from its corner (1-based screen positions).
Rect menuFrame(const Menu& menu);
// The item (1-based) under a 0-based screen position, or 0.
int menuItemAt(const Menu& menu, int row, int column);
MenuStep stepMenu(const Menu& menu, MenuState state, const InputEvent& event);

}  // namespace quorva
