#pragma once
// Drawing steps shared by numbered windows and the menu's own window.

#include <string_view>

#include "window/ui.h"

namespace quorva {

void saveRectangle(Ui& ui, Window& w);
void restoreRectangle(Ui& ui, const Window& w);
// Border, title and cleared interior; the window cursor goes to (0, 0).
void drawWindowFrame(Ui& ui, Window& w, std::string_view title);
// One cell at a 1-based screen position in the colour as screen cells show it;
// nothing when the position is off the screen.
void putCell(Ui& ui, int row, int column, std::uint8_t ch, int colour);
// `text` from a 1-based screen position across `width` cells, cut to them or
// filled out with blanks.
void putLine(Ui& ui, int row, int left, int width, std::string_view text, int colour);

}  // namespace quorva
