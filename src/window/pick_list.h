#pragma once
// The list picker: a scrolling list in an open window, one entry highlighted.

#include <string>
#include <vector>

#include "window/ui.h"

namespace quorva {

enum class PickEnd {
    Chosen,    // Enter, or a click on an entry
    Left,      // Esc
    NotShown,  // the window is not open, or there is nothing to pick
};

struct PickResult {
    PickEnd end = PickEnd::Chosen;
    int index = 0;  // 0-based index of the highlighted entry
    bool operator==(const PickResult&) const = default;
};

// Shows `items` in the interior of open window `window`, the entry at
// `startIndex` highlighted, until one is chosen or the list is left.
PickResult pickFromList(Ui& ui, int window, int colour, const std::vector<std::string>& items, int startIndex = 0);

}  // namespace quorva
