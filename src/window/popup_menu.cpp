#include "window/popup_menu.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/key_codes.h"
#include "window/cell_colour.h"
#include "window/window_drawing.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

constexpr std::uint8_t kHighlight = 0x70;

struct MenuView {
    Window frame;
    int count = 0;
    std::uint8_t itemColour = 0;

    int itemRow(int item) const { return frame.top + item; }  // 1-based screen row of an item
};

void paintItem(Ui& ui, const MenuView& menu, int item, std::uint8_t attr) {
    const std::string& text = ui.menuItems[static_cast<std::size_t>(item)];
    const int row = menu.itemRow(item) - 1;
    for (int i = 0; i < menu.frame.interiorWidth(); ++i) {
        const int column = menu.frame.interiorLeft() - 1 + i;
        if (!Screen::inside(row, column)) continue;
        Cell& cell = ui.console.screen.at(row, column);
        if (i < static_cast<int>(text.size())) cell.ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
        cell.attr = cellColour(attr);
    }
}

char firstNonBlank(const std::string& text) {
    for (char ch : text)
        if (ch != ' ') return ch;
    return '\0';
}

// The item under a 0-based screen position, or 0.
int itemAt(const MenuView& menu, int row, int column) {
    const int item = row + 1 - menu.frame.top;
    if (item < 1 || item > menu.count) return 0;
    if (column + 1 < menu.frame.interiorLeft() || column + 1 > menu.frame.interiorRight()) return 0;
    return item;
}

}  // namespace

MenuResult popupMenu(Ui& ui, int exitKeys, int border, int frameColour, int itemColour, int left, int top,
                     int count) {
    if (count > kMaxMenuItems || count < 1) return MenuResult{-1, 0};
    std::string title = ui.menuItems[0].substr(0, std::min<std::size_t>(ui.menuItems[0].size(), 40));
    std::size_t longest = 0;
    for (int i = 1; i <= count; ++i) longest = std::max(longest, ui.menuItems[static_cast<std::size_t>(i)].size());

    MenuView menu;
    menu.count = count;
    menu.itemColour = static_cast<std::uint8_t>(itemColour & 0xFF);
    menu.frame.left = left + 1;
    menu.frame.right = left + static_cast<int>(longest) + 4;
    menu.frame.top = top + 1;
    menu.frame.bottom = top + count + 2;
    menu.frame.border = std::clamp(border, 0, 8);
    menu.frame.colour = static_cast<std::uint8_t>(frameColour & 0xFF);
    saveRectangle(ui, menu.frame);
    drawWindowFrame(ui, menu.frame, title);
    for (int i = 1; i <= count; ++i) paintItem(ui, menu, i, menu.itemColour);

    int current = 1;
    bool highlighted = true;
    paintItem(ui, menu, current, kHighlight);
    auto moveTo = [&](int item) {
        if (highlighted) paintItem(ui, menu, current, menu.itemColour);
        current = item;
        highlighted = true;
        paintItem(ui, menu, current, kHighlight);
    };

    const bool mouse = ui.console.hasMouse();
    if (mouse) ui.console.showPointer(true);
    ui.console.screen.cursorVisible = false;

    MenuResult result;
    for (;;) {
        InputEvent event = ui.console.readInput();
        if (event.isMouse()) {
            if (!mouse) continue;
            const int item = itemAt(menu, event.row, event.column);
            if (event.mouse == MouseAction::Release) {
                if (item != 0) {
                    moveTo(item);
                    result = MenuResult{item, 0};
                    break;
                }
            } else if (item != 0) {
                moveTo(item);
            } else if (highlighted) {
                // Dragging off the items with the button down takes the highlight away.
                paintItem(ui, menu, current, menu.itemColour);
                highlighted = false;
            }
            continue;
        }
        const int key = event.key;
        if (key == keys::Down) {
            moveTo(current == count ? 1 : current + 1);
        } else if (key == keys::Up) {
            moveTo(current == 1 ? count : current - 1);
        } else if (key == keys::Home) {
            moveTo(1);
        } else if (key == keys::End) {
            moveTo(count);
        } else if (key == keys::Enter) {
            result = MenuResult{current, 0};
            break;
        } else if (key == keys::Esc) {
            result = MenuResult{0, keys::keyboardWord(keys::Esc)};
            break;
        } else if (key > 0) {
            const char wanted = upperAscii(static_cast<char>(key));
            for (int step = 1; step < count; ++step) {
                const int item = (current - 1 + step) % count + 1;
                if (firstNonBlank(ui.menuItems[static_cast<std::size_t>(item)]) == wanted) {
                    moveTo(item);
                    break;
                }
            }
        } else {
            int bit = -1;
            if (key <= keys::F1 && key >= keys::F10) bit = keys::F1 - key;
            if (key == keys::Left) bit = 10;
            if (key == keys::Right) bit = 11;
            if (bit >= 0 && (exitKeys & (1 << bit))) {
                result = MenuResult{0, keys::keyboardWord(key)};
                break;
            }
        }
    }
    restoreRectangle(ui, menu.frame);
    return result;
}

}  // namespace quorva
