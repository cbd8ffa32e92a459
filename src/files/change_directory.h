#pragma once
// Changing the drive and directory.

namespace quorva {

struct CardFile;
struct MenuChoices;
struct Ui;

// True when the open file was left through the save/quit choice (saved, or its
// changes dropped and its backups removed): it has to be read again.
bool changeDirectory(Ui& ui, MenuChoices& menus, CardFile& file);

}  // namespace quorva
