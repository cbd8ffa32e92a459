#pragma once
// The Print Menu, the laser set-up, the paper prompt and the job dispatch.

namespace quorva {

struct SessionState;

void printMenu(SessionState& s);
// Runs the job of s.printMenuChoice (the main loop closes window 3 afterwards).
void runPrintJob(SessionState& s);
void laserSetUp(SessionState& s, int pageSize, int orientation, int pitch);
void readyPrinter(SessionState& s);

}  // namespace quorva
