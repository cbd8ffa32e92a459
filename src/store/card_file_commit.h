#pragma once
// Writing the files of a card file's pair together (the data file, the notes
// file and the optional sidecar) so that, whatever instant the program dies
// or the power fails, the pair on disk is either the old one or the new one.
// The journal (store/journal.h) is the commit point: every new file is first
// a synced temporary whose name is synced too, then the journal names them
// all, and only once it is on disk are they renamed into place.

#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace quorva {

struct CardFileNames;

// What a commit does with one file beside the data file.
struct PairFileChange {
    enum class Kind { Unchanged, Write, Remove };
    Kind kind = Kind::Unchanged;
    // With Write: the new content, these bytes one after another, where the
    // caller keeps them until the commit returns.
    std::vector<std::string_view> pieces;

    static PairFileChange unchanged() { return {}; }
    static PairFileChange write(std::vector<std::string_view> pieces) { return {Kind::Write, std::move(pieces)}; }
    // Within the commit the file becomes empty (which reads as no file);
    // once the commit is on disk the empty file is removed.
    static PairFileChange remove() { return {Kind::Remove, {}}; }
};

// The new pair: the data file is always written.
struct PairContent {
    std::vector<std::string_view> data;
    PairFileChange notes;
    PairFileChange sidecar;
};

enum class CommitStage {
    NotCommitted,  // nothing changed on disk
    Committed,     // the new pair wins, but its renames or syncs are not all
                   // done: the next save or opening finishes them
    Finished,      // the new pair is in place and on disk
};
struct CommitResult {
    CommitStage stage = CommitStage::NotCommitted;
    std::error_code error;                 // why it did not finish
    std::optional<FileIdentity> dataFile;  // from Committed on: the new data file
};

// Replaces the pair of the card file `names` with `content`. A journal an
// earlier run left must have been dealt with first (rollForwardJournal).
CommitResult commitPair(const CardFileNames& names, const PairContent& content);

}  // namespace quorva
