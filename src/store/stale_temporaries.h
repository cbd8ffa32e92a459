#pragma once
// Temporary files that a run killed in the middle of a write left behind.

#include <chrono>

namespace quorva {

struct CardFileNames;

// Removes our temporaries (regular files of this user with the names
// writeTemporaryBeside gives) from the card file's directory and from its
// data file's, when they were last written before `runStarted` and a while
// ago: a program writing another file in the same directory may be using a
// temporary made just now. Temporaries a journal in the directory names
// stay for that journal. Only the writer of the card file calls this.
void removeStaleTemporaries(const CardFileNames& names, std::chrono::system_clock::time_point runStarted);

}  // namespace quorva
