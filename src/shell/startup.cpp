// Placeholder until this area is built.
#include "shell/startup.h"

#include "shell/session_state.h"

namespace quorva {

void startUp(SessionState&, const std::string&) {}
int menuColourFromCommandLine(const std::string&) { return 23; }
void reopenIfChanged(SessionState&) {}
void mainLoopPass(SessionState&) {}
void mainLoop(SessionState& s) { for (;;) mainLoopPass(s); }
void exitProgram(SessionState&) { throw ProgramEnd{}; }

}  // namespace quorva
