#pragma once
// Reading the card file again after another file or directory was chosen.

namespace quorva {

struct SessionState;

// Reloads the data file and redraws the screen when the file or directory changed.
void reopenIfChanged(SessionState& s);

}  // namespace quorva
