#pragma once
// The data file (base.QVR), the default-file file "quorva.dfl", save and backups.

#include <string>
#include <string_view>

namespace quorva {

struct SessionState;

// Names the default data file (bytes 0-7) and, after them, the phone-list title.
inline constexpr std::string_view kDefaultFile = "quorva.dfl";

// Upper case; up to 8 characters before the first "."; only A-Z, 0-9, "-", "_"; "ADDRESS" if empty.
std::string makeBaseName(std::string_view text);
// `name` with its last three characters (the extension) replaced by `extension`.
std::string siblingName(std::string_view name, std::string_view extension);
// Reads the default base name from "quorva.dfl" (creating it empty when missing).
std::string readDefaultName(SessionState& s);
void openDataFile(SessionState& s);
// Returns false (after reporting on the message line) when the save failed.
bool saveDataFile(SessionState& s);
void makeBackups(SessionState& s);
void copyFile(const std::string& source, const std::string& destination);
// After a load: warns on the message line when the file could not be read, or
// when records past the table were kept aside.
void reportOpeningProblems(SessionState& s);

}  // namespace quorva
