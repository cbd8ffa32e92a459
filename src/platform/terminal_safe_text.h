#pragma once
// Text from outside (a file name, a field of an imported file) put into a
// message for a terminal: its control characters are shown as escapes such
// as \x1b instead of reaching the terminal, where they could move the cursor,
// rewrite the screen or set the window title. UTF-8 text stays as it is; the
// C1 controls and bytes that are no UTF-8 are shown as escapes too.

#include <string>
#include <string_view>

namespace quorva {

std::string terminalSafe(std::string_view text);

}  // namespace quorva
