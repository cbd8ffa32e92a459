#include "cli/exchange_commands.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "cli/command_line.h"
#include "exchange/card.h"
#include "exchange/csv.h"
#include "exchange/import_contacts.h"
#include "exchange/mail_query.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"
#include "store/card_file_save.h"
#include "store/card_file_reader.h"
#include "store/data_file.h"
#include "store/note_block.h"
#include "store/notes_file.h"
#include "store/notes_image.h"

namespace quorva::exchange {

namespace {

constexpr int kCardLimit = 1001;
// Anything longer is no contacts file; reading it whole would only exhaust memory.
constexpr std::size_t kLargestImport = 256u << 20;

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "quorva: %s\n", message.c_str());
    return status;
}

int usage(const std::string& message) {
    fail(kExitUsage, message);
    std::fwrite(usageText().data(), 1, usageText().size(), stderr);
    return kExitUsage;
}

std::string errorText(const std::error_code& error) {
    if (error == std::errc::too_many_symbolic_link_levels)
        return "a link that is not the user's own to a file of the user's own is not followed";
    return error.message();
}

// The card file a command works on, after moving into its directory.
struct OpenedPlace {
    CardFileNames names;
    std::string shown;  // the name messages use
};

// Splits CARDFILE into its directory and a base name the program could have
// written; changes into the directory. On failure returns the exit status.
std::optional<int> enterCardFile(const std::optional<std::string>& argument, OpenedPlace& place) {
    if (!argument) {
        const std::string base = defaultBaseName();
        place.names = cardFileNamesOf(base);
        place.shown = place.names.data;
        return std::nullopt;
    }
    const std::size_t slash = argument->rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : argument->substr(0, slash + 1);
    std::string_view name = std::string_view(*argument).substr(directory.size());
    if (name.size() > 4 && equalIgnoringCase(name.substr(name.size() - 4), ".QVR")) name.remove_suffix(4);
    // Only a name the program itself would open: anything else would be read
    // or written under a different name than the user gave.
    if (name.empty() || name.size() > 8 || !equalIgnoringCase(makeBaseName(name), name))
        return usage("'" + *argument +
                     "' is not a card file name: up to 8 letters, digits, '-' or '_', with or without .QVR");
    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        return fail(kExitFailure, directory + ": " + std::strerror(errno));
    place.names = cardFileNamesOf(name);
    place.shown = *argument;
    return std::nullopt;
}

// Reads the cards for export or query. A running program may hold the card
// file: its files on disk are always a whole pair, so they are read as they
// are. Otherwise the lock is held while reading, after finishing any save an
// earlier run was cut off in.
std::optional<int> readForOutput(const OpenedPlace& place, CardFileContents& contents) {
    if (::access(place.names.data.c_str(), F_OK) != 0)
        return fail(kExitFailure, place.shown + ": no such card file");
    FileLock lock;
    (void)takeCardFile(place.names, lock, std::chrono::system_clock::now());
    if (const std::error_code error = readCardFile(place.names, contents))
        return fail(kExitFailure, place.shown + ": cannot read the card file: " + errorText(error));
    return std::nullopt;
}

NoteText noteTextOfBlock(const std::string& block) {
    NoteLines lines;
    decodeNoteBlock(block.size() == static_cast<std::size_t>(kNoteBlockSize) ? std::string_view(block) : std::string_view(),
                    lines);
    NoteText note;
    for (int i = 0; i < kNoteLineCount; ++i) note[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i) + 1];
    return note;
}

std::string blockOfNoteText(const NoteText& note) {
    NoteLines lines;
    for (int i = 0; i < kNoteLineCount; ++i) lines[static_cast<std::size_t>(i) + 1] = note[static_cast<std::size_t>(i)];
    return encodeNoteBlock(lines);
}

// A link past the notes file's end is a blank note, as the program shows it.
NoteLookup notesOf(const std::string& image) {
    return [&image](const Record& record) -> std::optional<NoteText> {
        if (!record.hasNote()) return std::nullopt;
        return noteTextOfBlock(noteBlockOf(image, record.noteLink() - (kFirstNoteLink - 1)));
    };
}

// Tells what became of a save an earlier run was cut off in; the exit status
// when the command cannot go on.
std::optional<int> reportJournal(const OpenedPlace& place, JournalOutcome outcome, const std::error_code& error) {
    switch (outcome) {
        case JournalOutcome::None: break;
        case JournalOutcome::Finished:
            std::fprintf(stderr, "quorva: %s: finished a save an earlier run was cut off in\n", place.shown.c_str());
            break;
        case JournalOutcome::Discarded:
            std::fprintf(stderr, "quorva: %s: undid a save an earlier run was cut off in before its files were on disk\n",
                         place.shown.c_str());
            break;
        case JournalOutcome::Refused:
            return fail(kExitFailure, place.shown + ": " + place.names.journal +
                                          " is no journal this program may carry out; it is left as it is (nothing imported)");
        case JournalOutcome::Failed:
            return fail(kExitFailure, place.shown + ": cannot finish an earlier save: " + errorText(error) +
                                          " (nothing imported)");
    }
    return std::nullopt;
}

int writeOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return fail(kExitFailure, std::string("standard output: ") + std::strerror(errno));
    return kExitSuccess;
}

bool readInput(const std::string& file, std::string& text, std::string& problem) {
    std::FILE* in = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, n);
        if (text.size() > kLargestImport) break;
    }
    const bool failed = std::ferror(in) != 0;
    const int savedErrno = errno;
    if (in != stdin) std::fclose(in);
    if (failed) problem = std::strerror(savedErrno);
    else if (text.size() > kLargestImport) problem = "too large for a contacts file";
    return problem.empty();
}

// How many of `cards`, taken in order, fit beside `records` cards and `notes` note blocks.
std::size_t cardsThatFit(const std::vector<Card>& cards, std::size_t records, int notes) {
    std::size_t fit = 0;
    for (const Card& card : cards) {
        if (records + fit + 1 > static_cast<std::size_t>(kCardLimit)) break;
        if (card.note && notes + 1 > kNoteLimit) break;
        if (card.note) ++notes;
        ++fit;
    }
    return fit;
}

std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

int exportCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) return usage("--export takes vcard or csv and an optional card file");
    const bool vcard = arguments[0] == "vcard";
    if (!vcard && arguments[0] != "csv") return usage("--export: unknown format '" + arguments[0] + "' (vcard or csv)");
    OpenedPlace place;
    if (auto status = enterCardFile(arguments.size() == 2 ? std::optional(arguments[1]) : std::nullopt, place))
        return *status;
    CardFileContents contents;
    if (auto status = readForOutput(place, contents)) return *status;
    const NoteLookup notes = notesOf(contents.notesImage);
    return writeOut(vcard ? exportVcard(contents.records, notes) : exportCsv(contents.records, notes));
}

int queryCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) return usage("--query takes a text and an optional card file");
    OpenedPlace place;
    if (auto status = enterCardFile(arguments.size() == 2 ? std::optional(arguments[1]) : std::nullopt, place))
        return *status;
    CardFileContents contents;
    if (auto status = readForOutput(place, contents)) return *status;
    const std::vector<MailQueryEntry> entries = queryMail(contents.records, arguments[0]);
    if (const int status = writeOut(formatMailQuery(entries)); status != kExitSuccess) return status;
    return entries.empty() ? kExitFailure : kExitSuccess;
}

int importCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) return usage("--import takes a file and an optional card file");
    const std::string& file = arguments[0];
    std::string text;
    std::string problem;
    if (!readInput(file, text, problem)) return fail(kExitFailure, file + ": " + problem);
    ImportResult result = importContacts(text);
    if (result.error)
        return fail(kExitFailure, file + ":" + std::to_string(result.error->line) + ": " + result.error->message +
                                      " (nothing imported)");

    OpenedPlace place;
    if (auto status = enterCardFile(arguments.size() == 2 ? std::optional(arguments[1]) : std::nullopt, place))
        return *status;
    const CardFileNames& names = place.names;
    // The same guard the program takes: one writer per card file.
    FileLock lock;
    const CardFileTaken taken = takeCardFile(names, lock, std::chrono::system_clock::now());
    if (const std::error_code error = taken.lockError) {
        if (error == std::errc::operation_would_block || error == std::errc::resource_unavailable_try_again)
            return fail(kExitFailure, place.shown + " is open in a running quorva; end it there first (nothing imported)");
        return fail(kExitFailure, place.shown + ": cannot lock the card file: " + errorText(error) + " (nothing imported)");
    }
    if (std::optional<int> status = reportJournal(place, taken.journal.outcome, taken.journal.error)) return *status;
    CardFileContents contents;
    // Whatever stands at the name is read (and a link there that is not the
    // user's own refused), so that nothing is written over it unread.
    const bool dataExists = identityOf(names.dataTarget).has_value();
    if (dataExists) {
        if (const std::error_code error = readCardFile(names, contents))
            return fail(kExitFailure, place.shown + ": cannot read the card file: " + errorText(error));
    }

    std::vector<Card> cards;
    cards.reserve(result.cards.size());
    for (const ImportedCard& imported : result.cards) cards.push_back(imported.card);
    const int existingNotes = noteBlocksIn(contents.notesImage);
    if (const std::size_t fit = cardsThatFit(cards, contents.records.size(), existingNotes); fit < cards.size())
        return fail(kExitFailure, file + " holds " + plural(cards.size(), "card") + " but only " + std::to_string(fit) +
                                      " would fit: " + place.shown + " has " + plural(contents.records.size(), "card") +
                                      " and " + plural(static_cast<std::size_t>(existingNotes), "note") +
                                      " of at most 1001 and 246 (nothing imported)");

    const LinkedCards linked = linkNotes(cards, existingNotes);
    std::string data;
    data.reserve((contents.records.size() + linked.records.size()) * kRecordSize);
    for (const Record& record : contents.records) data.append(record.bytes.data(), kRecordSize);
    for (const Record& record : linked.records) data.append(record.bytes.data(), kRecordSize);
    std::string notes = contents.notesImage;
    for (const NoteText& note : linked.notes) notes += blockOfNoteText(note);
    CardFileSave save;
    save.content.data = {data};
    if (!notes.empty()) save.content.notes = PairFileChange::write({notes});
    save.dataOnDisk = contents.dataFile;
    // The backups the program leaves of the card file as it was opened.
    save.backups = BackupsFirst::Yes;
    const SaveResult saved = saveCardFile(names, lock, save);
    switch (saved.status) {
        case SaveStatus::Saved: break;
        case SaveStatus::Unfinished:
            // Past the commit point the journal completes the save on the next opening.
            return fail(kExitFailure, place.shown + ": saved, but not yet wholly on disk: " + errorText(saved.error) +
                                          " (completed when the card file is next opened)");
        case SaveStatus::BackupFailed:
            return fail(kExitFailure,
                        place.shown + ": cannot write the backups: " + errorText(saved.error) + " (nothing imported)");
        case SaveStatus::InUse:
        case SaveStatus::ChangedOnDisk:
        case SaveStatus::JournalRefused:
        case SaveStatus::NotSaved:
            if (std::optional<int> status = reportJournal(place, saved.journal, saved.error)) return *status;
            if (saved.status == SaveStatus::ChangedOnDisk)
                return fail(kExitFailure, place.shown + ": changed while it was read (nothing imported)");
            return fail(kExitFailure, place.shown + ": cannot save: " + errorText(saved.error) + " (nothing imported)");
    }

    for (const ImportedCard& imported : result.cards)
        for (const std::string& dropped : imported.report.dropped)
            std::fprintf(stderr, "quorva: %s:%d: not kept: %s\n", file.c_str(), imported.firstLine, dropped.c_str());
    std::fprintf(stderr, "quorva: %s\n", importSummary(result).c_str());
    return kExitSuccess;
}

}  // namespace quorva::exchange
