#include "cli/exchange_commands.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "cli/card_file_place.h"
#include "cli/command_line.h"
#include "exchange/card.h"
#include "exchange/card_uid.h"
#include "exchange/csv.h"
#include "exchange/import_contacts.h"
#include "exchange/mail_query.h"
#include "exchange/vcard_writer.h"
#include "platform/atomic_file.h"
#include "store/card_file_save.h"
#include "store/card_file_reader.h"
#include "store/data_file.h"
#include "store/note_block.h"
#include "store/notes_file.h"
#include "store/notes_image.h"
#include "store/sidecar_file.h"

namespace quorva::exchange {

namespace {

constexpr int kCardLimit = 1001;
// Anything longer is no contacts file; reading it whole would only exhaust memory.
constexpr std::size_t kLargestImport = 256u << 20;

// Reads the cards for export or query. A running program may hold the card
// file: its files on disk are always a whole pair, so they are read as they
// are. Otherwise the lock is held while reading, after finishing any save an
// earlier run was cut off in, and kept in `lock`.
std::optional<int> readForOutput(const OpenedPlace& place, CardFileContents& contents, FileLock& lock) {
    if (::access(place.names.data.c_str(), F_OK) != 0)
        return fail(kExitFailure, place.shown + ": no such card file");
    (void)takeCardFile(place.names, lock, std::chrono::system_clock::now());
    if (const std::error_code error = readCardFile(place.names, contents))
        return fail(kExitFailure, place.shown + ": cannot read the card file: " + errorText(error));
    return std::nullopt;
}

std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// The UID of every card, from the card file's sync sidecar: cards without
// one are named now, and the sidecar kept (created when there is none)
// unless another program writes the card file.
std::optional<int> nameCards(const OpenedPlace& place, const CardFileContents& contents, bool writer,
                             std::vector<std::string>& uids) {
    const std::string& name = place.names.sidecar;
    SidecarOfCards read;
    std::string problem;
    if (const std::error_code error = readSidecarOf(name, contents.records, contents.notesImage, read, problem))
        return fail(kExitFailure, name + ": cannot read the sync sidecar: " + (problem.empty() ? errorText(error) : problem) +
                                      " (nothing exported)");
    std::vector<SyncEntry>& entries = read.sidecar.entries;
    int named = 0;
    const std::vector<CardDigest> digests = digestsOfCards(contents.records, contents.notesImage);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].uid.empty()) continue;
        entries[i].uid = newCardUid();
        entries[i].digest = digests[i];
        ++named;
    }
    for (const SyncEntry& entry : entries) uids.push_back(entry.uid);
    if (read.rematched) std::fprintf(stderr, "quorva: %s: %s\n", place.shown.c_str(), rematchText(*read.rematched).c_str());
    if (named == 0 && !read.rematched) return std::nullopt;
    if (!writer) {
        if (named > 0)
            std::fprintf(stderr, "quorva: %s is open in a running quorva: the UIDs of %s are not kept\n",
                         place.shown.c_str(), plural(static_cast<std::size_t>(named), "new card").c_str());
        return std::nullopt;
    }
    // The card file is as it was read: the sidecar alone changes.
    if (const std::error_code error = replaceFileAtomically(
            name, encodeSidecar(read.sidecar), modeOfFile(place.names.dataTarget, kPrivateFileMode)))
        return fail(kExitFailure, name + ": cannot write the sync sidecar: " + errorText(error) + " (nothing exported)");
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

}  // namespace

int exportCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) return usage("--export takes vcard or csv and an optional card file");
    const bool vcard = arguments[0] == "vcard";
    if (!vcard && arguments[0] != "csv") return usage("--export: unknown format '" + arguments[0] + "' (vcard or csv)");
    OpenedPlace place;
    if (auto status = enterCardFile(arguments.size() == 2 ? std::optional(arguments[1]) : std::nullopt, place))
        return *status;
    CardFileContents contents;
    FileLock lock;
    if (auto status = readForOutput(place, contents, lock)) return *status;
    const NoteLookup notes = notesOf(contents.notesImage);
    if (!vcard) return writeOut(exportCsv(contents.records, notes));
    std::vector<std::string> uids;
    if (auto status = nameCards(place, contents, lock.held(), uids)) return *status;
    return writeOut(exportVcard(contents.records, notes, uids));
}

int queryCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) return usage("--query takes a text and an optional card file");
    OpenedPlace place;
    if (auto status = enterCardFile(arguments.size() == 2 ? std::optional(arguments[1]) : std::nullopt, place))
        return *status;
    CardFileContents contents;
    FileLock lock;
    if (auto status = readForOutput(place, contents, lock)) return *status;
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
    if (std::optional<int> status = reportJournal(place, taken.journal.outcome, taken.journal.error, " (nothing imported)")) return *status;
    CardFileContents contents;
    const bool dataExists = ::access(names.data.c_str(), F_OK) == 0;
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
    for (const NoteText& note : linked.notes) notes += noteBlockText(note);
    CardFileSave save;
    save.content.data = {data};
    if (!notes.empty()) save.content.notes = PairFileChange::write({notes});
    // The cards keep their UIDs: a sidecar kept so far gets an entry for each new card.
    const std::string_view after[] = {data};
    const std::optional<std::string> sidecar =
        sidecarWithCardsAdded(names.sidecar, contents.records, linked.records.size(), after);
    if (sidecar) save.content.sidecar = PairFileChange::write({*sidecar});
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
            if (std::optional<int> status = reportJournal(place, saved.journal, saved.error, " (nothing imported)")) return *status;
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
