#pragma once
// The note window: 21 lines of 75 characters.

#include <string_view>

namespace quorva {

struct NoteContext;

void noteEditor(const NoteContext& n, std::string_view title);

}  // namespace quorva
