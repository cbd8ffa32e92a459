#pragma once
// Drawing the list picker from its state.

#include <string>
#include <vector>

#include "window/pick_step.h"
#include "window/ui.h"

namespace quorva {

// The entries from the top one, each cut to the line, the highlighted one in
// the colour swapped; the scroll bar on the window's right border.
void drawPickList(Ui& ui, const PickLayout& list, const std::vector<std::string>& items, int colour,
                  const PickState& state);

}  // namespace quorva
