#pragma once
// Claiming a new name in the current directory.

#include <string_view>

namespace quorva {

// Creates `name` empty and private (0600), only when nothing of that name
// exists (never through a link). False when the name is taken or creation failed.
bool createNewFile(std::string_view name);

}  // namespace quorva
