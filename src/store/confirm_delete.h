#pragma once
// The delete confirmation box.

namespace quorva {

struct SessionState;

// "Y to Confirm, N to Cancel": true when the user confirmed.
bool confirmDelete(SessionState& s);

}  // namespace quorva
