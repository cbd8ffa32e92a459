#pragma once
// Edit mode: walking through the records and editing their lines.

namespace quorva {

struct SessionState;

// Runs until Esc; the main loop prints the mode labels around it.
void editMode(SessionState& s);
void storeEditRecord(SessionState& s);
void clearBlankMarker(SessionState& s);

}  // namespace quorva
