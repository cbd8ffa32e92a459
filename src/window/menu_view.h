#pragma once
// Drawing the pop-up menu's items from its state.

#include "window/menu_step.h"
#include "window/ui.h"

namespace quorva {

// The item lines inside `frame`, the menu's window: each in the menu's
// colour, the highlighted one (while lit) in black on light grey across the
// interior.
void drawMenuItems(Ui& ui, const Menu& menu, const Window& frame, const MenuState& state);

}  // namespace quorva
