#pragma once
// The File Menu and its dialogs: file picker, name dialog, delete confirmation, directory change.

#include <string_view>

namespace quorva {

struct SessionState;

void fileMenu(SessionState& s);
// Carries out s.fileMenuChoice (the main loop calls this after fileMenu).
void runFileMenuChoice(SessionState& s);
void filePicker(SessionState& s, std::string_view pattern);
void nameDialog(SessionState& s);
void confirmDelete(SessionState& s);
void changeDirectory(SessionState& s);

}  // namespace quorva
