// Placeholder until this area is built.
#include "editor/line_editor.h"

#include "shell/session_state.h"

namespace quorva {

int readKey(SessionState& s) { return readKeyCode(s.console); }
void editField(SessionState&, int&, std::string&) {}

}  // namespace quorva
