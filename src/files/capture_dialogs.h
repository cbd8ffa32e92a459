#pragma once
// The Capture Menu and its dialogs.

namespace quorva {

struct CardFile;
struct MenuChoices;
struct Ui;

void captureMenu(Ui& ui, MenuChoices& menus);
// Carries out menus.captureMenuChoice.
void runCaptureMenuChoice(Ui& ui, const MenuChoices& menus, CardFile& file);
void captureRecord(Ui& ui, CardFile& file);
void appendCaptureRecords(Ui& ui, CardFile& file);
void renameCaptureFile(Ui& ui, const MenuChoices& menus, CardFile& file);

}  // namespace quorva
