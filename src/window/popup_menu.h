#pragma once
// The pop-up menu every menu of the program goes through.

#include <span>
#include <string_view>

#include "window/key_set.h"
#include "window/ui.h"
#include "window/window_style.h"

namespace quorva {

constexpr int kMaxMenuItems = 16;

struct Menu {
    std::string_view title{};                   // on the top border, cut to 40 characters
    std::span<const std::string_view> items{};  // shown as they are, leading spaces included
    int left = 0;                               // the top-left corner: 0-based screen column
    int top = 0;                                // and row
    KeySet exitKeys{};                          // among F1..F10, Left, Right: leave without a choice
    WindowStyle style{};                        // frame and items alike
};

struct MenuResult {
    int choice = 0;  // 1..count; 0 after Esc or an exit key; -1 when the menu cannot be shown
    int key = 0;     // 0 after a choice, else the KeyCode of Esc or the exit key
    bool operator==(const MenuResult&) const = default;
};

// Shows the menu until an item is chosen or it is left; the screen beneath
// is restored before it returns.
MenuResult popupMenu(Ui& ui, const Menu& menu);

}  // namespace quorva
