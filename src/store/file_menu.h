#pragma once
// The File Menu.

namespace quorva {

struct SessionState;

void fileMenu(SessionState& s);
// Carries out s.fileMenuChoice (the main loop calls this after fileMenu).
void runFileMenuChoice(SessionState& s);

}  // namespace quorva
