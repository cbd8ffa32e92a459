#pragma once
// The program's own folder for what it keeps about the user between runs,
// where the XDG base directory rules put state: $XDG_STATE_HOME/quorva, or
// $HOME/.local/state/quorva.

#include <string>
#include <system_error>

namespace quorva {

// The folder, made (readable by the user alone) when missing; `stateHome`
// and `home` are the values of XDG_STATE_HOME and HOME, null when unset (a
// relative XDG_STATE_HOME is ignored, as the rules say). Only a folder of the
// user's own that is no link is given; otherwise "" and why.
std::string programStateDirectory(const char* stateHome, const char* home, std::error_code& error);

}  // namespace quorva
