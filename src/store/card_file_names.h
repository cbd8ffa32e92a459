#pragma once
// The files of one card file in the current directory: the pair a save writes
// together (data, notes and the optional sidecar), the journal of that save,
// the writer's lock and the backups.

#include <string>
#include <string_view>

namespace quorva {

// Every path is one to read and write as it is, never following a link
// (see ownedFileOf): a link the user owns to a file the user owns is
// followed here, once; any other link stands for itself.
struct CardFileNames {
    std::string data;         // BASE.QVR as found (names compare ignoring case)
    std::string dataTarget;   // the file a save replaces (through the user's own link)
    std::string notes;        // BASE.qvn as found, beside the data target for the user's own linked pair
    std::string sidecar;      // BASE.qvs likewise: written only by the commands that keep one
    std::string journal;      // BASE.$$J, with the pair
    std::string lock;         // BASE.$$K beside the data target
    std::string dataBackup;   // BASE.$$L
    std::string notesBackup;  // BASE.$$N
};

// The names of the card file `base` (made a base name first).
CardFileNames cardFileNamesOf(std::string_view base);
// The same in the folder `directory` rather than the current one.
CardFileNames cardFileNamesIn(const std::string& directory, std::string_view base);

}  // namespace quorva
