#pragma once
// The Note Menu of the note window: back to the records, or print the note.

namespace quorva {

struct SessionState;

void noteMenu(SessionState& s);

}  // namespace quorva
