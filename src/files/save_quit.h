#pragma once
// The save/quit choice ("Select" menu) and the notice that a note must be saved.

namespace quorva {

struct CardFile;
struct MenuChoices;
struct Ui;

// What follows the save/quit choice: the end of the program, or another file
// or directory.
enum class Leaving { Program, File };

// The "Select" menu; leaves 1..3 in menus.quitChoice when the user may go on, 0 otherwise.
void saveQuitChoice(Ui& ui, MenuChoices& menus, CardFile& file, Leaving leaving);
void mustSaveNotice(Ui& ui, const MenuChoices& menus);

}  // namespace quorva
