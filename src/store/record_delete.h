#pragma once
// Deleting a record together with its note.

namespace quorva {

struct SessionState;

// Removes record currentRecord together with its note.
void deleteRecord(SessionState& s);

}  // namespace quorva
