#pragma once
// The memo box of edit mode and its editor.

namespace quorva {

struct SessionState;

void showMemo(SessionState& s);
void hideMemo(SessionState& s);
void editMemo(SessionState& s);

}  // namespace quorva
