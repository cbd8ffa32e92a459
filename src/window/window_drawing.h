#pragma once
// Drawing steps shared by numbered windows and the menu's own window.

#include <string_view>

#include "window/window_layer.h"

namespace quorva {

void saveRectangle(Ui& ui, Window& w);
void restoreRectangle(Ui& ui, const Window& w);
// Border, title and cleared interior; the window cursor goes to (0, 0).
void drawWindowFrame(Ui& ui, Window& w, std::string_view title);

}  // namespace quorva
