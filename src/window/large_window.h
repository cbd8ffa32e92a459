#pragma once
// The large window shared by the calendar and the note editor.

#include <string_view>

#include "window/ui.h"

namespace quorva {

// Opens the large window (columns 2-78, rows 2-24, blinking white on blue) as window number Large.
void openLargeWindow(Ui& ui, std::string_view title);

}  // namespace quorva
