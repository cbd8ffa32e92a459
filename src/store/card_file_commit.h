#pragma once
// Writing the data file and the notes file together so that, whatever instant
// the program dies, the pair on disk is either the old one or the new one.
// A small journal file, written whole, is the commit point: it names the new
// files' temporaries and their targets, and whoever opens the card file next
// finishes the renames it lists.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace quorva {

struct CardFilesUpdate {
    std::string dataTarget;    // the file the data file name resolves to
    // The new data file: these bytes one after another, where the caller
    // keeps them until the commit returns.
    std::vector<std::string_view> dataPieces;
    mode_t dataMode = kPrivateFileMode;
    std::string notesName;
    // The new notes file; nothing means the notes file is removed.
    std::optional<std::string> notesContent;
    std::string journalName;
};

// Writes both files; on success `written` is the new data file's identity.
std::error_code commitCardFiles(const CardFilesUpdate& update, FileIdentity& written);
// Finishes a commit an earlier run was cut off in; no journal is no error.
// Only renames onto `dataTarget` and `notesName` from the program's own
// temporary files are carried out; any other journal is passed over.
std::error_code rollForwardJournal(const std::string& journalName, const std::string& dataTarget,
                                   const std::string& notesName);

}  // namespace quorva
