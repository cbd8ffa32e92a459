#pragma once
// The files of one card file in the current directory: the pair a save writes
// together (data, notes and the optional sidecar), the journal of that save,
// the writer's lock and the backups.

#include <string>
#include <string_view>

namespace quorva {

struct CardFileNames {
    std::string data;         // BASE.QVR as found (names compare ignoring case)
    std::string dataTarget;   // the file a save replaces (through the user's link)
    std::string notes;        // BASE.qvn as found
    std::string sidecar;      // BASE.qvs as found: written only by the commands that keep one
    std::string journal;      // BASE.$$J
    std::string lock;         // BASE.$$K beside the data file target
    std::string dataBackup;   // BASE.$$L
    std::string notesBackup;  // BASE.$$N
};

// The names of the card file `base` (made a base name first).
CardFileNames cardFileNamesOf(std::string_view base);

}  // namespace quorva
