// Placeholder until this area is built.
#include "store/data_file.h"

#include "shell/session_state.h"

namespace quorva {

std::string makeBaseName(std::string_view) { return "ADDRESS"; }
std::string siblingName(std::string_view name, std::string_view) { return std::string(name); }
std::string readDefaultName(SessionState&) { return {}; }
void openDataFile(SessionState&) {}
bool saveDataFile(SessionState&) { return false; }
void makeBackups(SessionState&) {}
void copyFile(const std::string&, const std::string&) {}

}  // namespace quorva
