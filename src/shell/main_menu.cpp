// Placeholder until this area is built.
#include "shell/main_menu.h"

#include "shell/session_state.h"

namespace quorva {

void mainMenu(SessionState&) {}
void saveQuitChoice(SessionState&) {}
void mustSaveNotice(SessionState&) {}
void deleteBackups(SessionState&) {}
void commandShell(SessionState&) {}

}  // namespace quorva
