#pragma once
// The window layer's context: the console it draws on, the numbered windows
// and the screen helpers' text colour. The window layer and the screen
// helpers take this, never the whole session.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "window/rect.h"
#include "window/window_style.h"

namespace quorva {

constexpr int kMaxWindows = 32;

struct Window {
    bool open = false;
    Rect outer;  // 1-based screen rows and columns
    Border border = Border::None;
    std::uint8_t colour = 0x07;
    int cursorRow = 0, cursorColumn = 0;  // inside the interior, 0-based
    std::vector<Cell> saved;               // covered cells, row by row

    // The cells inside the border (all of them without one), 1-based.
    Rect interior() const { return interiorOf(outer, border); }
};

struct WindowLayer {
    std::array<Window, kMaxWindows + 1> windows{};  // index 0 unused
};

struct Ui {
    explicit Ui(Console& c) : console(c) {}

    Console& console;
    std::uint8_t textColour = 0x70;  // current colour of the screen helpers
    WindowLayer windowLayer;
};

}  // namespace quorva
