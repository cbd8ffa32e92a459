#pragma once
// Numbered text windows over the screen buffer (1..32), each saving the cells
// it covers. The pop-up menu, field input and list picker that draw in them
// come with this header.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "window/field_input.h"
#include "window/pick_list.h"
#include "window/popup_menu.h"
#include "window/ui.h"

namespace quorva {

// Returns 0 on success, -1 for any mode other than 5.
int initWindowLayer(Ui& ui, int mode);
// Returns `window` on success, -1 on failure (the screen is then untouched).
int openWindow(Ui& ui, int left, int top, int right, int bottom, int border, int colour,
               std::string_view title, int window);
void closeWindow(Ui& ui, int window);
// Returns `window`, or -1 when it is not open.
int printInWindow(Ui& ui, int window, std::string_view text);
void clearWindow(Ui& ui, int window);
void clearWindowArea(Ui& ui, int window, int left, int top, int right, int bottom);
void setWindowColour(Ui& ui, int window, int colour);
bool windowOpen(const Ui& ui, int window);

void setPointerColumns(Ui& ui, int min, int max);
void setPointerRows(Ui& ui, int min, int max);
void hidePointer(Ui& ui);

}  // namespace quorva
