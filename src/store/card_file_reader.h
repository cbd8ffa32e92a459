#pragma once
// A card file read and written without any screen: for the command-line
// modes that work on a card file while no session is open. The names,
// locking, journal and backups are those of the full-screen program's own
// opening and saving, so either can follow the other.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "store/card_file_names.h"
#include "store/record.h"

namespace quorva {

// The base name the program opens first in the current directory (from
// "quorva.dfl", which is only read here, never created).
std::string defaultBaseName();

struct CardFileContents {
    std::vector<Record> records;  // every whole record of the data file
    std::string notesImage;       // the notes file's whole blocks
    std::optional<FileIdentity> dataFile;  // the data file read (its target)
};

// Reads the data and notes files; a missing notes file is no notes. The
// writer's lock is to be held, so that the identity taken first is that of
// the file read.
std::error_code readCardFile(const CardFileNames& names, CardFileContents& contents);

}  // namespace quorva
