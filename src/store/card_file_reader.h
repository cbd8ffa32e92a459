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
#include "store/record.h"

namespace quorva {

// The files of one card file in the current directory.
struct CardFileNames {
    std::string data;         // BASE.QVR as found (names compare ignoring case)
    std::string dataTarget;   // the file a save replaces (through a link)
    std::string notes;        // BASE.qvn as found
    std::string journal;      // BASE.$$J
    std::string lock;         // BASE.$$K beside the data file target
    std::string dataBackup;   // BASE.$$L
    std::string notesBackup;  // BASE.$$N
};
CardFileNames cardFileNamesOf(std::string_view base);

// The base name the program opens first in the current directory (from
// "quorva.dfl", which is only read here, never created).
std::string defaultBaseName();

struct CardFileContents {
    std::vector<Record> records;  // every whole record of the data file
    std::string notesImage;       // the notes file's whole blocks
};

// Reads the data and notes files; a missing notes file is no notes.
std::error_code readCardFile(const CardFileNames& names, CardFileContents& contents);

// The program's backups of a card file as it stands: "$$L" a link to (or
// copy of) the data file, "$$N" a copy of the notes. Nothing for an empty
// data file, as on opening one.
std::error_code writeCardFileBackups(const CardFileNames& names);

}  // namespace quorva
