// Placeholder until this area is built.
#include "store/file_menu.h"

#include "shell/session_state.h"

namespace quorva {

void fileMenu(SessionState&) {}
void runFileMenuChoice(SessionState&) {}
void filePicker(SessionState&, std::string_view) {}
void nameDialog(SessionState&) {}
void confirmDelete(SessionState&) {}
void changeDirectory(SessionState&) {}

}  // namespace quorva
