// Placeholder until this area is built.
#include "editor/edit_mode.h"

#include "shell/session_state.h"

namespace quorva {

void editMode(SessionState&) {}
void storeEditRecord(SessionState&) {}
void clearBlankMarker(SessionState&) {}
void showMemo(SessionState&) {}
void hideMemo(SessionState&) {}
void editMemo(SessionState&) {}

}  // namespace quorva
