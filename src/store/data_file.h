#pragma once
// The data file (base.QVR), the default-file file "quorva.dfl", save and backups.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

namespace quorva {

struct SessionState;
class PendingSyncs;

// Names the default data file (bytes 0-7) and, after them, the phone-list title.
inline constexpr std::string_view kDefaultFile = "quorva.dfl";

// Upper case; up to 8 characters before the first "."; only A-Z, 0-9, "-", "_"; "ADDRESS" if empty.
std::string makeBaseName(std::string_view text);
// `name` with its last three characters (the extension) replaced by `extension`.
std::string siblingName(std::string_view name, std::string_view extension);
// Reads the default base name from "quorva.dfl" (creating it empty when missing).
std::string readDefaultName(SessionState& s);
// With `later`, the syncs of the backups made are left to it (see writeBackups).
void openDataFile(SessionState& s, PendingSyncs* later = nullptr);
enum class SaveOutcome { Saved, Failed, InUse, ChangedOnDisk, DirectoryLost };
// The directory the card file came from is still the current one (not
// deleted, not left for another).
bool inLoadedDirectory(const SessionState& s);
// The bytes a save writes: the cards, then the records kept past the table.
std::string cardFileContent(const SessionState& s);
// Writes the records (and the notes, when they changed in memory) over the
// data file, without any message.
SaveOutcome writeCardFiles(SessionState& s);
// Returns false (after reporting on the message line) when the save failed.
bool saveDataFile(SessionState& s);
// Refreshes "$$L" (a link to the data file) and "$$N" (a copy of the notes).
// With `later`, their syncs are left to it: until it has run, the session
// must not count on the backups.
std::error_code writeBackups(SessionState& s, PendingSyncs* later = nullptr);
// The same, reporting a failure; nothing in a session that does not write the file.
void makeBackups(SessionState& s);
// The file a save of the card file `name` replaces: that file, or the file it links to.
std::string cardFileTarget(const std::string& name);
// The same for the session's data file.
std::string dataFileTarget(const SessionState& s);
// The lock file ("$$K") held by the one program that writes the card file `target`.
std::string writerLockName(const std::string& target);
mode_t dataFileMode(const SessionState& s);
// The journal of a save of data and notes together.
std::string journalFileName(const SessionState& s);
// False when another program writes this card file.
bool sessionWritesCardFile(const SessionState& s);
// After a load: warns on the message line when the file could not be read, or
// when records past the table were kept aside.
void reportOpeningProblems(SessionState& s);

}  // namespace quorva
