#pragma once
// A rectangle of cells: a window's outer edge, the interior inside its border,
// an area to clear. Rows and columns are inclusive; whether they count from 1
// (the screen) or from 0 (inside a window) is said where a Rect is taken.

namespace quorva {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    constexpr bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    // The rectangle `by` cells inside this one on every side.
    constexpr Rect inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace quorva
