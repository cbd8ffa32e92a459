// Placeholder until this area is built.
#include "store/note_editor.h"

#include "shell/session_state.h"

namespace quorva {

void noteEditor(SessionState&, std::string_view) {}
void noteMenu(SessionState&) {}

}  // namespace quorva
