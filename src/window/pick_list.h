#pragma once
// The list picker: a scrolling list in an open window, one entry highlighted.

#include <string>
#include <string_view>
#include <vector>

#include "window/ui.h"

namespace quorva {

struct PickResult {
    int result = 0;  // 1 after Enter, 0 after Esc, -1 when the window is not open
    int index = 0;   // 0-based index of the highlighted entry
};
PickResult pickFromList(Ui& ui, int window, int colour, const std::vector<std::string>& items,
                        int startIndex = 0);

}  // namespace quorva
