#pragma once
// The pop-up menu every menu of the program goes through.

#include <string>
#include <string_view>

#include "window/ui.h"

namespace quorva {

// popupMenu exit-key mask bits.
namespace menuKeys {
constexpr int F1 = 1 << 0, F2 = 1 << 1, F3 = 1 << 2, F4 = 1 << 3, F5 = 1 << 4, F6 = 1 << 5;
constexpr int F7 = 1 << 6, F8 = 1 << 7, F9 = 1 << 8, F10 = 1 << 9, Left = 1 << 10, Right = 1 << 11;
}  // namespace menuKeys

struct MenuResult {
    int choice = 0;  // 1..count, 0 after Esc or an exit key, -1 when the menu cannot be shown
    int keys = 0;    // 0 after Enter, else the keyboard word of the key (Esc 0x011B)
};
// Shows ui.menuItems[1..count] titled ui.menuItems[0]; left and top are 0-based.
MenuResult popupMenu(Ui& ui, int exitKeys, int border, int frameColour, int itemColour, int left,
                     int top, int count);

}  // namespace quorva
