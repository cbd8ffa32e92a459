#pragma once
// Reading the card file again after another file or directory was chosen.

namespace quorva {

struct CardFile;
class PendingSyncs;
struct EditorState;
struct MenuChoices;
struct Ui;

// Reloads the data file and redraws the screen when the file or directory
// changed. With `later`, the syncs of the backups made are left to it.
void reopenIfChanged(Ui& ui, const EditorState& editor, const MenuChoices& menus, CardFile& file,
                     PendingSyncs* later = nullptr);

}  // namespace quorva
