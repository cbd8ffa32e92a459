#pragma once
// A model of what a disk holds after a power failure. It takes a directory
// tree as it stands (all of it on disk), then replays a trace of the writes a
// program made there (tests/tools/write_trace.cpp) and, at every point of the
// trace, builds the states the disk may be left in had the power failed
// there: file content written since the file's last fsync lost or kept, and
// each change of a directory (a name created, renamed, linked or removed)
// since that directory's last fsync undone or kept. The combinations are
// bounded: everything kept, everything lost, and each pending change alone
// lost or alone kept.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quorva::powercut {

// A directory tree, paths relative to its root.
struct DiskState {
    std::set<std::string> directories;         // every directory below the root
    std::map<std::string, std::string> files;  // path -> content
    std::map<std::string, std::string> links;  // path -> symbolic link's target
    std::map<std::string, int> objects;        // path -> file; names of one file are hard links
    bool operator<(const DiskState& other) const {
        return std::tie(directories, files, links, objects) <
               std::tie(other.directories, other.files, other.links, other.objects);
    }
};

// Reads the tree under `root` (directories, regular files, symbolic links).
DiskState readTree(const std::string& root);
// Builds `state` under the empty directory `root`.
void writeTree(const std::string& root, const DiskState& state);

struct CrashPoint {
    std::size_t record = 0;          // records of the trace done before the power failed
    std::vector<std::string> marks;  // marks set by then
    std::vector<DiskState> states;   // what the disk may hold, each once
    DiskState current;               // what it holds with nothing lost
    // Every whole content a file had by then: as it was at the start, as it
    // was synced, as it was given a name. A file holding anything else is
    // half written.
    const std::set<std::string>* wholeContents = nullptr;
};

// Replays `trace` (made in the tree `root`, which held `before`) and hands
// every point's states to `visit`. Throws std::runtime_error for a trace it
// cannot follow.
void replayTrace(const std::string& root, const DiskState& before, const std::string& trace,
                 const std::function<void(const CrashPoint&)>& visit);

}  // namespace quorva::powercut
