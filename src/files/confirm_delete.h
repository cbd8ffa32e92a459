#pragma once
// The delete confirmation box.

namespace quorva {

struct MenuChoices;
struct Ui;

// "Y to Confirm, N to Cancel": true when the user confirmed.
bool confirmDelete(Ui& ui, const MenuChoices& menus);

}  // namespace quorva
