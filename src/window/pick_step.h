#pragma once
// The list picker as a state and a step: the highlighted entry, the entry on
// the first line, and what a key or a mouse report does to them. Nothing here
// draws or waits.

#include <optional>

#include "platform/console.h"
#include "window/pick_list.h"
#include "window/rect.h"

namespace quorva {

// Where the list lies and how long it is.
struct PickLayout {
    Rect lines;      // the window's interior, one entry a line (1-based)
    int bar = 0;     // the screen column of the scroll bar: the window's right border
    int count = 0;   // entries in the list

    int height() const { return lines.height(); }
    // Indexes are held in 8 bits: entries past index 254 cannot be reached.
    int last() const;
    // The row (1-based) of the scroll bar's thumb for `index`, -1 without a track.
    int thumbRow(int index) const;
};

struct PickState {
    int index = 0;        // the highlighted entry
    int top = 0;          // the entry on the first line
    bool dragging = false;  // the thumb is held
    int pressed = -1;     // the entry the button went down on
    bool operator==(const PickState&) const = default;
};

struct PickStep {
    PickState state{};
    std::optional<PickResult> result{};  // set when the list ends
};

PickLayout pickLayout(const Window& window, int count);
PickState startPick(const PickLayout& list, int startIndex);
PickStep stepPick(const PickLayout& list, PickState state, const InputEvent& event);

}  // namespace quorva
