#pragma once
// The name dialog: a new, default or save-as file name.

namespace quorva {

struct CardFile;
struct MenuChoices;
struct Ui;

// What the name dialog asks for and what the typed name does.
enum class NameDialogMode {
    OpenNew,             // a new data file to open
    NameDefault,         // the default data file in "quorva.dfl"; the open file takes the name
    SaveAsAtQuit,        // the program ends: the notes go along (the old file is put back after the save)
    SaveAsBeforeLeaving  // another file or directory follows: the notes go along
};

void nameDialog(Ui& ui, const MenuChoices& menus, CardFile& file, NameDialogMode mode);

}  // namespace quorva
