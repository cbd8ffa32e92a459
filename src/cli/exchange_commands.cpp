#include "cli/exchange_commands.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "cli/card_file_place.h"
#include "cli/command_line.h"
#include "exchange/card.h"
#include "exchange/charset.h"
#include "exchange/countries.h"
#include "exchange/card_uid.h"
#include "exchange/csv.h"
#include "exchange/import_contacts.h"
#include "exchange/mail_query.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"
#include "platform/terminal_safe_text.h"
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
    std::vector<CardDigest> digests;  // taken once a card without a UID needs its digest
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].uid.empty()) continue;
        if (digests.empty()) digests = digestsOfCards(contents.records, contents.notesImage);
        entries[i].uid = newCardUid();
        entries[i].digest = digests[i];
        ++named;
    }
    for (const SyncEntry& entry : entries) uids.push_back(entry.uid);
    if (read.rematched) tell(place.shown + ": " + rematchText(*read.rematched));
    if (named == 0 && !read.rematched) return std::nullopt;
    if (!writer) {
        if (named > 0)
            tell(place.shown + " is open in a running quorva: the UIDs of " +
                 plural(static_cast<std::size_t>(named), "new card") + " are not kept");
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
        if (records + fit + 1 > kCardLimit) break;
        if (card.note && notes + 1 > kNoteLimit) break;
        if (card.note) ++notes;
        ++fit;
    }
    return fit;
}

// What --import was asked to do.
struct ImportRequest {
    std::string file;
    std::optional<std::string> cardFile;
    std::string charset;             // --charset NAME
    bool noNotes = false;            // --no-notes
    std::optional<std::size_t> first;  // --first N
};

// FILE [CARDFILE] with --charset NAME, --no-notes and --first N before,
// between or after them; "--" ends the options. On a usage error returns its message.
std::optional<std::string> readImportRequest(const std::vector<std::string>& arguments, ImportRequest& request) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        auto value = [&](std::string_view option) -> std::optional<std::string> {
            if (argument.size() > option.size() && argument.starts_with(option) && argument[option.size()] == '=')
                return argument.substr(option.size() + 1);
            if (argument == option && i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--no-notes") {
            request.noNotes = true;
        } else if (argument.starts_with("--charset")) {
            const std::optional<std::string> name = value("--charset");
            if (!name || name->empty()) return "--charset takes the name of a character set (WINDOWS-1252, UTF-16 ...)";
            if (toUtf8("", *name).problem == CharsetProblem::UnknownCharset)
                return "--charset: unknown character set '" + *name + "'";
            request.charset = *name;
        } else if (argument.starts_with("--first")) {
            const std::optional<std::string> count = value("--first");
            const bool number = count && !count->empty() && count->size() <= 5 &&
                                count->find_first_not_of("0123456789") == std::string::npos && std::stoi(*count) > 0;
            if (!number) return "--first takes a number of cards, 1 or more";
            request.first = static_cast<std::size_t>(std::stoi(*count));
        } else {
            return "--import: unknown option '" + argument + "'";
        }
    }
    if (positional.empty() || positional.size() > 2) return "--import takes a file and an optional card file";
    request.file = positional[0];
    if (positional.size() == 2) request.cardFile = positional[1];
    return std::nullopt;
}

// The user's own country, left off the envelopes of imported cards: the
// territory of the locale that governs addresses (LC_ALL, else LC_ADDRESS,
// else LANG).
std::string homeCountry() {
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"})
        if (const char* locale = std::getenv(variable); locale != nullptr && *locale != '\0')
            return countryOfLocale(locale);
    return {};
}

// The options that would let an import in that does not fit, for the user
// to choose from; "" when none would.
std::string waysIn(std::size_t asked, std::size_t records, std::size_t fit, bool noNotes) {
    std::vector<std::string> ways;
    if (!noNotes) {
        const std::size_t room = kCardLimit - std::min(records, kCardLimit);
        const std::size_t withoutNotes = std::min(asked, room);
        if (withoutNotes == asked)
            ways.push_back("--no-notes takes all " + std::to_string(asked) +
                           ", leaving out (and listing) the text that does not fit on a card");
        else if (withoutNotes > fit)
            ways.push_back("--no-notes --first " + std::to_string(withoutNotes) + " takes the first " +
                           std::to_string(withoutNotes) + " without notes");
    }
    if (fit > 0)
        ways.push_back(std::string(noNotes ? "--no-notes " : "") + "--first " + std::to_string(fit) + " takes the first " +
                       std::to_string(fit));
    std::string out;
    for (const std::string& way : ways) out += (out.empty() ? "" : "; ") + way;
    return out;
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
    Cp437Transliterator converter;
    const std::vector<MailQueryEntry> entries = queryMail(contents.records, notesOf(contents.notesImage), arguments[0], converter);
    if (const int status = writeOut(formatMailQuery(entries)); status != kExitSuccess) return status;
    return entries.empty() ? kExitFailure : kExitSuccess;
}

int importCommand(const std::vector<std::string>& arguments) {
    ImportRequest request;
    if (const std::optional<std::string> problem = readImportRequest(arguments, request)) return usage(*problem);
    const std::string& file = request.file;
    std::string bytes;
    std::string problem;
    if (!readInput(file, bytes, problem)) return fail(kExitFailure, file + ": " + problem);
    ImportResult result = importContacts(bytes, {request.charset, homeCountry()});
    if (!result.assumedCharset.empty())
        tell(file + " is not UTF-8: read as " + result.assumedCharset + " (--charset NAME reads it as another)");
    if (result.error)
        return fail(kExitFailure, file + ":" + std::to_string(result.error->line) + ": " + result.error->message +
                                      " (nothing imported)");
    const std::size_t inFile = result.cards.size();
    if (request.first && *request.first < result.cards.size()) result.cards.resize(*request.first);
    if (request.noNotes) leaveOutNotes(result);

    OpenedPlace place;
    if (auto status = enterCardFile(request.cardFile, place)) return *status;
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
    // All or nothing of what was asked: the cards that would fit are named,
    // and the options that would let them in.
    if (const std::size_t fit = cardsThatFit(cards, contents.records.size(), existingNotes); fit < cards.size()) {
        const std::string asked = cards.size() < inFile ? file + ": the first " + std::to_string(cards.size()) + " of its " +
                                                              plural(inFile, "card") + " are asked for"
                                                        : file + " holds " + plural(cards.size(), "card");
        fail(kExitFailure, asked + " but only " + std::to_string(fit) + " would fit: " + place.shown + " has " +
                               plural(contents.records.size(), "card") + " and " +
                               plural(static_cast<std::size_t>(existingNotes), "note") +
                               " of at most 1001 and 246 (nothing imported)");
        if (const std::string ways = waysIn(cards.size(), contents.records.size(), fit, request.noNotes);
            !ways.empty())
            fail(kExitFailure, ways);
        return kExitFailure;
    }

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
            tell(file + ":" + std::to_string(imported.firstLine) + ": not kept: " + dropped);
    std::string summary = importSummary(result);
    if (cards.size() < inFile) summary += " (the first " + std::to_string(cards.size()) + " of " + std::to_string(inFile) + ")";
    tell(summary);
    return kExitSuccess;
}

}  // namespace quorva::exchange
