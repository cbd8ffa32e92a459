#pragma once
// Keeping the cards when the program is made to end with changes not saved: a
// recovery card file beside the data file, never over it, with a copy of the
// notes file so the cards' links stay right. The next start in the directory
// tells once that it is there.

#include <string>
#include <string_view>
#include <system_error>

namespace quorva {

struct CardFile;

// Records the next start reads to tell that a recovery file was written.
inline constexpr std::string_view kRecoveryNoteFile = "quorva.rcv";

// The base name of recovery file number `n` (1..99): RECOVER1 .. RECOVER9, RECOVR10 .. RECOVR99.
std::string recoveryBaseName(int n);
// True when the cards in memory are not what the data file holds: the table
// (with records kept past it) differs from the file's bytes, or a note was
// created since the last save. Blank cards added past the end count as nothing.
bool hasUnsavedChanges(const CardFile& file);
// What became of a recovery file: the data file written, or why none was.
struct RecoveryWritten {
    std::string dataFile;   // "" when none was written
    std::error_code error;  // std::errc::file_exists: every recovery name is taken
};
// Writes the cards (records 1..recordCount and the records kept past the
// table) and the notes that go with them under the first recovery name that
// is free with both extensions, beside the data file, and leaves a note for
// the next start.
RecoveryWritten writeRecoveryFile(const CardFile& file);
// The same in the folder `directory`, with no note for a start.
RecoveryWritten writeRecoveryFileIn(const CardFile& file, const std::string& directory);
// The message line text telling of a recovery file an earlier run left here,
// "" when there is none. Forgets the note, so that it is told once.
std::string takeRecoveryNotice();

}  // namespace quorva
