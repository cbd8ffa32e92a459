#pragma once
// Numbered text windows over the screen buffer (1..32), each saving the cells
// it covers. The pop-up menu, field input and list picker have headers of
// their own.

#include <string_view>

#include "window/rect.h"
#include "window/ui.h"
#include "window/window_style.h"

namespace quorva {

// Returns 0 on success, -1 for any mode other than 5.
int initWindowLayer(Ui& ui, int mode);
// Opens window `window` over `outer` (1-based screen positions; rows up to 43
// for tall screens). Returns `window` on success, -1 on failure (the screen is
// then untouched).
int openWindow(Ui& ui, int window, const Rect& outer, WindowStyle style, std::string_view title = {});
void closeWindow(Ui& ui, int window);
// Returns `window`, or -1 when it is not open.
int printInWindow(Ui& ui, int window, std::string_view text);
void clearWindow(Ui& ui, int window);
// Clears `area`, given inside the interior (0-based), in the window's colour.
void clearWindowArea(Ui& ui, int window, const Rect& area);
void setWindowColour(Ui& ui, int window, int colour);
bool windowOpen(const Ui& ui, int window);
// The open window `window`, or nothing.
const Window* openWindowAt(const Ui& ui, int window);

void setPointerColumns(Ui& ui, int min, int max);
void setPointerRows(Ui& ui, int min, int max);
void hidePointer(Ui& ui);

}  // namespace quorva
