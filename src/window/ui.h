#pragma once
// The window layer's context: the console it draws on, the numbered windows,
// the menu items every pop-up menu reads and the screen helpers' text colour.
// The window layer and the screen helpers take this, never the whole session.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace quorva {

constexpr int kMaxWindows = 32;
constexpr int kMaxMenuItems = 16;

struct Window {
    bool open = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // outer rectangle, 1-based screen positions
    int border = 0;
    std::uint8_t colour = 0x07;
    int cursorRow = 0, cursorColumn = 0;  // inside the interior, 0-based
    std::vector<Cell> saved;               // covered cells, row by row

    int interiorLeft() const { return border ? left + 1 : left; }
    int interiorTop() const { return border ? top + 1 : top; }
    int interiorRight() const { return border ? right - 1 : right; }
    int interiorBottom() const { return border ? bottom - 1 : bottom; }
    int interiorWidth() const { return interiorRight() - interiorLeft() + 1; }
    int interiorHeight() const { return interiorBottom() - interiorTop() + 1; }
};

struct WindowLayer {
    std::array<Window, kMaxWindows + 1> windows{};  // index 0 unused
};

// Index 0 is the title, 1..n the items; every menu fills it before popupMenu.
using MenuItems = std::array<std::string, kMaxMenuItems + 1>;

struct Ui {
    explicit Ui(Console& c) : console(c) {}

    Console& console;
    std::uint8_t textColour = 0x70;  // current colour of the screen helpers
    WindowLayer windowLayer;
    MenuItems menuItems;
};

}  // namespace quorva
