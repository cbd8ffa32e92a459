#pragma once
// The main menu with its function keys.

namespace quorva {

struct SessionState;

// How a delete chosen in the main menu goes ahead: the item asks first, F9 does not.
enum class DeleteRequest { Ask, WithoutAsking };

// Leaves the result in s.menuChoice: 1..9, 0 for Esc, 4 after F9, -1 on failure.
// The result tells how a delete (4) goes ahead.
DeleteRequest mainMenu(SessionState& s);

}  // namespace quorva
