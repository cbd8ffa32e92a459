#pragma once
// The main menu with its function keys, the save/quit choice and the backups' removal.

namespace quorva {

struct SessionState;

// How a delete chosen in the main menu goes ahead: the item asks first, F9 does not.
enum class DeleteRequest { Ask, WithoutAsking };

// Leaves the result in s.menuChoice: 1..9, 0 for Esc, 4 after F9, -1 on failure.
// The result tells how a delete (4) goes ahead.
DeleteRequest mainMenu(SessionState& s);
// What follows the save/quit choice: the end of the program, or another file
// or directory.
enum class Leaving { Program, File };
// The "Select" menu; leaves 1..3 in s.quitChoice when the user may go on, 0 otherwise.
void saveQuitChoice(SessionState& s, Leaving leaving);
void mustSaveNotice(SessionState& s);
void deleteBackups(SessionState& s);
// F6: the command interpreter, then the whole screen drawn again.
void commandShell(SessionState& s);

}  // namespace quorva
