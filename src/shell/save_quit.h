#pragma once
// The save/quit choice ("Select" menu) and the backups' removal.

namespace quorva {

struct SessionState;

// What follows the save/quit choice: the end of the program, or another file
// or directory.
enum class Leaving { Program, File };

// The "Select" menu; leaves 1..3 in s.quitChoice when the user may go on, 0 otherwise.
void saveQuitChoice(SessionState& s, Leaving leaving);
void mustSaveNotice(SessionState& s);
void deleteBackups(SessionState& s);

}  // namespace quorva
