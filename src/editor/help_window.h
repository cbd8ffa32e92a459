#pragma once

namespace quorva {

struct SessionState;

// The edit-mode key list in window 2.
void showHelpWindow(SessionState& s);

}  // namespace quorva
