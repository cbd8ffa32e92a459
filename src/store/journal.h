#pragma once
// The journal of a commit of a card file's pair (BASE.$$J): written whole,
// it is the commit point of a save. It names, for each file of the pair the
// save replaces, the temporary file holding the new content, with that
// content's size and checksum; whoever opens the card file next finishes the
// renames it lists, or, when its temporaries never reached the disk, throws
// it away and keeps the old pair.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorva {

struct CardFileNames;

// A checksum of file content (64-bit FNV-1a): tells a whole temporary from
// one a power failure cut short or never wrote.
class ContentChecksum {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const { return hash_; }
    std::uint64_t size() const { return size_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    std::uint64_t size_ = 0;
};

struct JournalEntry {
    std::string temporary;  // our temporary file, in the directory of `target`
    std::string target;     // the file of the pair it replaces
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
    bool operator==(const JournalEntry&) const = default;
};

std::string encodeJournal(std::span<const JournalEntry> entries);
// Nothing for text that is not a whole journal of this format.
std::optional<std::vector<JournalEntry>> decodeJournal(std::string_view text);

// Once every temporary of `entries` is renamed onto its target: the targets'
// directories synced, then the journal `journal` removed from the disk.
std::error_code retireJournal(std::span<const JournalEntry> entries, const std::string& journal);

// What opening a card file did with a journal an earlier run left.
enum class JournalOutcome {
    None,       // there was none
    Finished,   // its renames were made: the pair is the one it committed
    Discarded,  // its new files never reached the disk: the old pair stays whole
    Refused,    // not a journal of ours for this pair, or half carried out: left as it is
    Failed,     // a file could not be read or renamed: left for the next opening
};
struct RollForward {
    JournalOutcome outcome = JournalOutcome::None;
    std::error_code error;  // with Failed
};

// Finishes or discards the journal of the card file `names`. Only a journal
// this user wrote, whose every entry renames one of our temporaries (of the
// size and checksum it records) onto the data file, the notes file or the
// sidecar, is carried out; nothing but our temporaries is ever removed.
RollForward rollForwardJournal(const CardFileNames& names);

}  // namespace quorva
