#pragma once
// The note window: 21 lines of 75 characters, and its Note Menu.

#include <string_view>

namespace quorva {

struct SessionState;

void noteEditor(SessionState& s, std::string_view title);
void noteMenu(SessionState& s);

}  // namespace quorva
