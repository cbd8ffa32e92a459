/*
 * Shared helpers for the command-line modes: messages to standard error, turning a CARDFILE
 * argument into the card file's names, reporting what became of an interrupted save, and looking
 * up notes. Every message goes through tell, which prints "quorva: " and the text after
 * terminalSafe, so fail and usage only add a return status and the help text. enterCardFile must
 * run before any card file is opened, because it may change the working directory and builds the
 * names from the base name alone, so they resolve inside that directory.
 */
#include "cli/card_file_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/command_line.h"
#include "platform/ascii_case.h"
#include "platform/terminal_safe_text.h"
#include "store/data_file.h"
#include "store/notes_image.h"

namespace quorva::exchange {

// The whole message, including any file name or quoted input, passes through terminalSafe before
// it is printed.
void tell(const std::string& message) { std::fprintf(stderr, "quorva: %s\n", terminalSafe(message).c_str()); }

int fail(int status, const std::string& message) {
    tell(message);
    return status;
}

// The status fail returns is ignored here; the help text follows the message, and kExitUsage is
// returned either way.
int usage(const std::string& message) {
    fail(kExitUsage, message);
    std::fwrite(usageText().data(), 1, usageText().size(), stderr);
    return kExitUsage;
}

std::string errorText(const std::error_code& error) {
    // This error code gets a message about refused links in place of the system's own text.
    if (error == std::errc::too_many_symbolic_link_levels)
        return "a link that is not the user's own to a file of the user's own is not followed";
    return error.message();
}

std::string plural(std::size_t count, std::string_view word) {
    // plural(1, "card") gives "1 card"; plural(0, "note") gives "0 notes".
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

std::optional<int> enterCardFile(const std::optional<std::string>& argument, OpenedPlace& place) {
    // Without an argument the working directory stays as it is, and messages name the data file.
    if (!argument) {
        const std::string base = defaultBaseName();
        place.names = cardFileNamesOf(base);
        place.shown = place.names.data;
        return std::nullopt;
    }
    // For "~/cards/ADDRESS.qvr" the directory is "~/cards/" with its slash and the name is
    // "ADDRESS.qvr"; with no slash the directory is empty and the name is the whole argument.
    const std::size_t slash = argument->rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : argument->substr(0, slash + 1);
    std::string_view name = std::string_view(*argument).substr(directory.size());
    // The suffix is matched without regard to case, and a name of just ".QVR" is left whole, so it
    // is checked as it stands.
    if (name.size() > 4 && equalIgnoringCase(name.substr(name.size() - 4), ".QVR")) name.remove_suffix(4);
    // Only a name the program itself would open: anything else would be read
    // or written under a different name than the user gave.
    if (name.empty() || name.size() > 8 || !equalIgnoringCase(makeBaseName(name), name))
        return usage("'" + *argument +
                     "' is not a card file name: up to 8 letters, digits, '-' or '_', with or without .QVR");
    // A chdir failure ends the command with kExitFailure and the system's error text after the
    // directory.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        return fail(kExitFailure, directory + ": " + std::strerror(errno));
    place.names = cardFileNamesOf(name);
    // Messages then repeat the argument exactly as the user typed it.
    place.shown = *argument;
    return std::nullopt;
}

std::optional<int> reportJournal(const OpenedPlace& place, JournalOutcome outcome, const std::error_code& error,
                                 std::string_view nothing) {
    // None, Finished and Discarded let the command go on, the last two after a message; Refused
    // and Failed stop it with kExitFailure.
    switch (outcome) {
        case JournalOutcome::None: break;
        case JournalOutcome::Finished:
            tell(place.shown + ": finished a save an earlier run was cut off in");
            break;
        case JournalOutcome::Discarded:
            tell(place.shown + ": undid a save an earlier run was cut off in before its files were on disk");
            break;
        case JournalOutcome::Refused:
            return fail(kExitFailure, place.shown + ": " + place.names.journal +
                                          " is no journal this program may carry out; it is left as it is" + std::string(nothing));
        case JournalOutcome::Failed:
            return fail(kExitFailure, place.shown + ": cannot finish an earlier save: " + errorText(error) + std::string(nothing));
    }
    return std::nullopt;
}

std::string rematchText(const RematchCounts& counts) {
    return "cards found again after a change by a program that does not keep their UIDs: " +
           std::to_string(counts.byText) + " by their text, " + std::to_string(counts.byPosition) + " by their place, " +
           std::to_string(counts.byFields) + " by most fields";
}

NoteLookup notesOf(const std::string& image) {
    // The lambda captures `image` by reference, so the lookup must not outlive the string it was
    // built from.
    return [&image](const Record& record) -> std::optional<NoteText> {
        if (!record.hasNote()) return std::nullopt;
        // The link is made 1-based: a link equal to kFirstNoteLink asks for block 1, the next link
        // for block 2.
        return noteTextOfBlock(noteBlockOf(image, record.noteLink() - (kFirstNoteLink - 1)));
    };
}

}  // namespace quorva::exchange
