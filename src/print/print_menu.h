#pragma once
// The Print Menu, the laser set-up, the paper prompt and the job dispatch.

namespace quorva {

struct SessionState;

void printMenu(SessionState& s);
// Runs the job of s.printMenuChoice (the main loop closes window 3 afterwards).
void runPrintJob(SessionState& s);
void laserSetUp(SessionState& s, int pageSize, int orientation, int pitch);
// What the paper prompt asks the user to load.
enum class Paper { Forms, Envelope };
void readyPrinter(SessionState& s, Paper paper);

// "Limit Print?": 1 prints all five record lines, 2 or 0 (Esc) the first three.
int askLimitPrint(SessionState& s);

}  // namespace quorva
