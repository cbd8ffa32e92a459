#pragma once
// What the command-line modes share: the card file a command works on (its
// CARDFILE word, or the default card file), and messages on standard error.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "exchange/card.h"
#include "store/card_file_reader.h"
#include "store/journal.h"
#include "store/sync_rematch.h"

namespace quorva::exchange {

// "quorva: MESSAGE" on standard error. Messages name files and quote what was
// read: shown, never acted on by the terminal.
void tell(const std::string& message);
// The same; returns `status`.
int fail(int status, const std::string& message);
// The same for a wrong command line, followed by the usage text.
int usage(const std::string& message);
std::string errorText(const std::error_code& error);
// "1 card", "2 cards".
std::string plural(std::size_t count, std::string_view word);

// The most cards a card file holds.
constexpr std::size_t kCardLimit = 1001;

// The card file a command works on, after moving into its directory.
struct OpenedPlace {
    CardFileNames names;
    std::string shown;  // the name messages use
};

// Splits CARDFILE into its directory and a base name the program could have
// written; changes into the directory. On failure returns the exit status.
std::optional<int> enterCardFile(const std::optional<std::string>& argument, OpenedPlace& place);

// Tells what became of a save an earlier run was cut off in; the exit status
// when the command cannot go on (its message ends in `nothing`).
std::optional<int> reportJournal(const OpenedPlace& place, JournalOutcome outcome, const std::error_code& error,
                                 std::string_view nothing);

// How the cards of a sidecar were found again after a program that does not
// keep it changed the card file, for a message.
std::string rematchText(const RematchCounts& counts);

// The notes of the records of a notes file image; a link past the notes
// file's end is a blank note, as the program shows it.
NoteLookup notesOf(const std::string& image);

}  // namespace quorva::exchange
