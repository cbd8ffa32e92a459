#pragma once

namespace quorva {

struct Ui;

// The edit-mode key list in window 2.
void showHelpWindow(Ui& ui);

}  // namespace quorva
