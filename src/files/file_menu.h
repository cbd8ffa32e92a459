#pragma once
// The File Menu.

namespace quorva {

struct MenuChoices;
struct SessionState;
struct Ui;

void fileMenu(Ui& ui, MenuChoices& menus);
// Carries out s.fileMenuChoice (the main loop calls this after fileMenu).
void runFileMenuChoice(SessionState& s);

}  // namespace quorva
