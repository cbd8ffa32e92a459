#pragma once
// The File Menu.

namespace quorva {

struct CardFile;
struct EditorState;
struct MenuChoices;
struct PrintJob;
struct Ui;

void fileMenu(Ui& ui, MenuChoices& menus);
// Carries out menus.fileMenuChoice (the main loop calls this after fileMenu).
void runFileMenuChoice(Ui& ui, MenuChoices& menus, CardFile& file, PrintJob& job, const EditorState& editor);

}  // namespace quorva
