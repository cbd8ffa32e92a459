#pragma once
// The File Menu and its dialogs: file picker, name dialog, delete confirmation, directory change.

#include <string_view>

namespace quorva {

struct SessionState;

void fileMenu(SessionState& s);
// Carries out s.fileMenuChoice (the main loop calls this after fileMenu).
void runFileMenuChoice(SessionState& s);
// What the file picker is for: its title and what the chosen name does.
enum class PickerMode { Load, Delete, Font };
void filePicker(SessionState& s, std::string_view pattern, PickerMode mode);

// What the name dialog asks for and what the typed name does.
enum class NameDialogMode {
    OpenNew,            // a new data file to open
    NameDefault,        // the default data file in "quorva.dfl"; the open file takes the name
    SaveAsAtQuit,       // the program ends: the old file goes back to its last saved state
    SaveAsBeforeLeaving // another file or directory follows: the notes are copied along
};
void nameDialog(SessionState& s, NameDialogMode mode);
// "Y to Confirm, N to Cancel": true when the user confirmed.
bool confirmDelete(SessionState& s);
// True when the open file was left through the save/quit choice (saved, or its
// changes dropped and its backups removed): it has to be read again.
bool changeDirectory(SessionState& s);

}  // namespace quorva
