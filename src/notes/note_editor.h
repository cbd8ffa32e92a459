#pragma once
// The note window: 21 lines of 75 characters.

#include <string_view>

namespace quorva {

struct SessionState;

void noteEditor(SessionState& s, std::string_view title);

}  // namespace quorva
