// Placeholder until this area is built.
#include "editor/help_window.h"

#include "shell/session_state.h"

namespace quorva {

void showHelpWindow(SessionState&) {}

}  // namespace quorva
