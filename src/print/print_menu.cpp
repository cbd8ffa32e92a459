// Placeholder until this area is built.
#include "print/print_menu.h"

#include "shell/session_state.h"

namespace quorva {

void printMenu(SessionState&) {}
void runPrintJob(SessionState&) {}
void laserSetUp(SessionState&, int, int, int) {}
void readyPrinter(SessionState&) {}

}  // namespace quorva
