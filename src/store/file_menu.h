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
// "Y to Confirm, N to Cancel": true when the user confirmed.
bool confirmDelete(SessionState& s);
// True when the open file was left through the save/quit choice (saved, or its
// changes dropped and its backups removed): it has to be read again.
bool changeDirectory(SessionState& s);

}  // namespace quorva
