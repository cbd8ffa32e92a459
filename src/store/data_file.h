#pragma once
// The data file (base.QVR), the default-file file "quorva.dfl", and saving the card file.

#include <sys/types.h>

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "store/card_file_names.h"

namespace quorva {

struct CardFile;
class PendingSyncs;

// Names the default data file (bytes 0-7) and, after them, the phone-list title.
inline constexpr std::string_view kDefaultFile = "quorva.dfl";

// Upper case; up to 8 characters before the first "."; only A-Z, 0-9, "-", "_"; "ADDRESS" if empty.
std::string makeBaseName(std::string_view text);
// `name` with its last three characters (the extension) replaced by `extension`.
std::string siblingName(std::string_view name, std::string_view extension);
// The whole of "quorva.dfl" (nothing when it is missing or not ours).
std::string defaultFileContent();
// Reads the default base name from "quorva.dfl" (creating it empty when missing).
std::string readDefaultName();
// Bytes 0-7 of "quorva.dfl" become `base`; the bytes after them (the phone-list title) stay.
std::error_code writeDefaultName(const std::string& base);
// Loads the data file named by dataFileName into the table: takes the writer's
// lock when it is free, finishes a save an earlier run was cut off in, keeps
// the records past the table aside and refreshes the backups.
// With `later`, the syncs of the backups made are left to it (see writeBackups).
void openDataFile(CardFile& file, PendingSyncs* later = nullptr);
enum class SaveOutcome { Saved, Failed, InUse, ChangedOnDisk, DirectoryLost };
// The directory the card file came from is still the current one (not
// deleted, not left for another).
bool inLoadedDirectory(const CardFile& file);
// The bytes a save writes, where they lie: the cards in the table, then the
// records kept past the table.
std::array<std::string_view, 2> cardFilePieces(const CardFile& file);
// Writes the records (and the notes, when they changed in memory) over the
// data file.
SaveOutcome writeCardFiles(CardFile& file);
// The names of the session's card file.
CardFileNames cardFileNamesOf(const CardFile& file);
// The mode of the file a save of the session's data file replaces.
mode_t dataFileMode(const CardFile& file);
// False when another program writes this card file.
bool sessionWritesCardFile(const CardFile& file);

// What a load found that the user is told of, most serious first: a journal
// refused or that could not be finished, and a save an earlier run was cut
// off in undone or finished, are among them.
enum class OpeningProblem {
    None,
    Unreadable,
    JournalRefused,
    JournalUnfinished,
    OpenElsewhere,
    ReadOnlyDirectory,  // the card file's lock cannot be made: nothing can be written there
    LockRefused,        // what stands at the lock's name cannot be locked nor removed
    SaveUndone,
    NoBackup,
    OverLong,
    SaveFinished,
};
OpeningProblem openingProblemOf(const CardFile& file);

}  // namespace quorva
