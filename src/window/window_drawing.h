#pragma once
// Drawing steps shared by numbered windows and the menu's own window.

#include <string_view>

#include "window/window_layer.h"

namespace quorva {

void saveRectangle(SessionState& s, Window& w);
void restoreRectangle(SessionState& s, const Window& w);
// Border, title and cleared interior; the window cursor goes to (0, 0).
void drawWindowFrame(SessionState& s, Window& w, std::string_view title);

}  // namespace quorva
