/*
 * Implements --sync-vdir: it reconciles a card file with a folder of .vcf files, using a sidecar
 * that records how the two matched at the last sync. syncCommand parses the request, locks and
 * reads the card file, its sidecar and the folder, and asks planSync for one plan. Limits and
 * whole-loss guards are checked before anything is written. Then the folder's writes and removals
 * are made and flushed, and only after that is the card file saved together with its notes and
 * sidecar, so a run that stops part way leaves a card file the next sync can continue from.
 */
#include "cli/sync_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/card_file_place.h"
#include "cli/command_line.h"
#include "exchange/card_uid.h"
#include "exchange/sync_plan.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_writer.h"
#include "exchange/vdir.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/terminal_safe_text.h"
#include "store/card_file_save.h"
#include "store/notes_image.h"
#include "store/sidecar_file.h"

namespace quorva::exchange {

namespace {

// Options from the command line; directory is stored as an absolute path once it has been checked.
struct SyncRequest {
    std::string directory;
    std::optional<std::string> cardFile;
    bool dryRun = false;
    bool forceDelete = false;
};

// Returns nothing on success, or the exit status to end with. Options may come before, between or
// after the one or two positional words.
std::optional<int> parseRequest(const std::vector<std::string>& arguments, SyncRequest& request) {
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        if (argument == "--dry-run") request.dryRun = true;
        else if (argument == "--force-delete") request.forceDelete = true;
        else if (argument.starts_with("--")) return usage("--sync-vdir: unknown option '" + argument + "'");
        else words.push_back(argument);
    }
    // Zero words or three or more are refused. With exactly two, the second names the card file.
    if (words.empty() || words.size() > 2)
        return usage("--sync-vdir takes a folder of .vcf files and an optional card file");
    // The folder is named from where the command was given, before moving to the card file.
    char resolved[PATH_MAX];
    struct stat info{};
    // The message uses errno from whichever of realpath or stat failed. The path must resolve and
    // must name a folder.
    if (::realpath(words[0].c_str(), resolved) == nullptr || ::stat(resolved, &info) != 0)
        return fail(kExitFailure, words[0] + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return fail(kExitFailure, words[0] + ": not a folder");
    request.directory = resolved;
    if (words.size() == 2) request.cardFile = words[1];
    return std::nullopt;
}

// Example: {"a", "b", "c"} gives "a, b, c"; an empty list gives "".
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out;
}

// Whether any of `cards` (cards before or after the sync) holds text.
template <typename Synced>
bool anyNonBlank(const std::vector<Synced>& cards) {
    // isBlank looks at the card only. The sidecar entry or planned state that goes with it does
    // not count.
    return std::any_of(cards.begin(), cards.end(), [](const Synced& synced) { return !isBlank(synced.card); });
}

// Builds the one-line summary. Each part after the counts is added only when it has something to
// report.
std::string summaryOf(const SyncPlan& plan, const std::optional<RematchCounts>& rematched) {
    const SyncCounts& c = plan.counts;
    // "already in step" is used only when every count equals its value in a default SyncCounts.
    std::string text = c == SyncCounts{} ? "already in step"
                                          : "cards " + std::to_string(c.cardsAdded) + " added, " +
                                                std::to_string(c.cardsChanged) + " changed, " +
                                                std::to_string(c.cardsDeleted) + " deleted; files " +
                                                std::to_string(c.filesAdded) + " added, " +
                                                std::to_string(c.filesChanged) + " changed, " +
                                                std::to_string(c.filesDeleted) + " deleted";
    if (!plan.conflicts.empty())
        text += "; " + plural(plan.conflicts.size(), "card") + " changed on both sides, both versions kept: " +
                joined(plan.conflicts);
    if (rematched) text += "; " + rematchText(*rematched);
    if (!plan.notRead.empty()) text += "; left alone: " + joined(plan.notRead);
    return text;
}

// The cards as the card file holds them, each with its note and sidecar entry.
std::vector<SyncCard> cardsOf(const CardFileContents& contents, const SyncSidecar& sidecar) {
    // Pairs record i with sidecar entry i, so the sidecar must have at least as many entries as
    // there are records, in record order.
    std::vector<SyncCard> cards;
    cards.reserve(contents.records.size());
    const NoteLookup notes = notesOf(contents.notesImage);
    for (std::size_t i = 0; i < contents.records.size(); ++i) {
        const Record& record = contents.records[i];
        // A note is looked up only for records that say they have one; the others get no note.
        cards.push_back({{record, record.hasNote() ? notes(record) : std::nullopt}, sidecar.entries[i]});
    }
    return cards;
}

// What does not fit the card file's limits, named; "" when all fits.
std::string overLimits(const SyncPlan& plan) {
    // Counts the planned cards that have notes. It also collects the names of cards the sync would
    // add, converted from cp437 to UTF-8, so the refusal can list them.
    std::size_t notes = 0;
    std::vector<std::string> added;
    for (const PlannedCard& card : plan.cards) {
        if (card.card.note) ++notes;
        if (card.added) added.push_back(cp437ToUtf8(cardName(card.card.record)));
    }
    // When both the card count and the note count are within their limits, the plan fits and "" is
    // returned.
    if (plan.cards.size() <= kCardLimit && notes <= static_cast<std::size_t>(kNoteLimit)) return {};
    return "the cards would be " + plural(plan.cards.size(), "card") + " with " + plural(notes, "note") +
           ", of at most 1001 and 246; the sync would add " + (added.empty() ? std::string("none") : joined(added));
}

// The card file as the plan leaves it, with its notes and sidecar, saved
// together; a sidecar alone where the cards stay as they are. The folder's
// files were written before: a run cut off between the two is mended by the
// next one. An error text, "" when saved.
std::string commitCards(const CardFileNames& names, FileLock& lock, const SyncPlan& plan, bool cardFileChanged,
                        const CardFileContents& contents, const SidecarOfCards& before) {
    // The planned cards in plan order; these are re-encoded only when the card file changes.
    std::vector<Card> cards;
    cards.reserve(plan.cards.size());
    for (const PlannedCard& card : plan.cards) cards.push_back(card.card);
    std::string data;
    std::string notesImage;
    // linkNotes turns the cards into records and note blocks. The notes image is the note blocks
    // joined in order.
    if (cardFileChanged) {
        const LinkedCards linked = linkNotes(cards, 0);
        data.reserve(linked.records.size() * kRecordSize);
        for (const Record& record : linked.records) data.append(record.bytes.data(), kRecordSize);
        for (const NoteText& note : linked.notes) notesImage += noteBlockText(note);
    } else {
        // Unchanged: the bytes written for the stamp are the records exactly as read, so the stamp
        // describes the file already on disk.
        for (const Record& record : contents.records) data.append(record.bytes.data(), kRecordSize);
    }
    SyncSidecar sidecar;
    const std::string_view pieces[] = {data};
    // The sidecar's stamp is computed over the record bytes alone, not over the notes image.
    sidecar.stamp = stampOfCards(pieces);
    for (const PlannedCard& card : plan.cards) sidecar.entries.push_back(card.entry);
    sidecar.deleted = plan.deleted;
    const std::string sidecarText = encodeSidecar(sidecar);
    if (!cardFileChanged) {
        // A sync that finds both sides in step writes nothing.
        if (before.found && !before.rematched && sidecar == before.sidecar) return {};
        // Only the sidecar is replaced here. The card file and notes are left as they are on disk.
        const std::error_code error =
            replaceFileAtomically(names.sidecar, sidecarText, modeOfFile(names.dataTarget, kPrivateFileMode));
        return error ? errorText(error) : std::string();
    }
    CardFileSave save;
    save.content.data = {data};
    // An empty notes image removes a notes file that exists, rather than leaving a stale one
    // beside the new data.
    if (!notesImage.empty()) save.content.notes = PairFileChange::write({notesImage});
    else if (lengthOfRegularFile(names.notes) >= 0) save.content.notes = PairFileChange::remove();
    save.content.sidecar = PairFileChange::write({sidecarText});
    save.dataOnDisk = contents.dataFile;
    // The backups the program leaves of the card file as it was opened.
    save.backups = contents.dataFile ? BackupsFirst::Yes : BackupsFirst::No;
    const SaveResult saved = saveCardFile(names, lock, save);
    switch (saved.status) {
        case SaveStatus::Saved: return {};
        case SaveStatus::Unfinished: return "saved, but not yet wholly on disk: " + errorText(saved.error);
        case SaveStatus::ChangedOnDisk: return "changed while it was synced";
        case SaveStatus::BackupFailed: return "cannot write the backups: " + errorText(saved.error);
        // These three statuses all give the generic "cannot save" message with the error text.
        case SaveStatus::InUse:
        case SaveStatus::JournalRefused:
        case SaveStatus::NotSaved: break;
    }
    return "cannot save: " + errorText(saved.error);
}

}  // namespace

// Each failure return adds " (nothing changed)" up to the point where folder files are first
// written. After that point the message says where the next sync resumes.
int syncCommand(const std::vector<std::string>& arguments) {
    SyncRequest request;
    if (auto status = parseRequest(arguments, request)) return *status;
    OpenedPlace place;
    if (auto status = enterCardFile(request.cardFile, place)) return *status;
    const CardFileNames& names = place.names;
    const std::string nothing = " (nothing changed)";

    FileLock lock;
    // Takes the lock and checks the journal before anything is read, so that no other running
    // program changes the file between planning and saving.
    const CardFileTaken taken = takeCardFile(names, lock, std::chrono::system_clock::now());
    if (const std::error_code error = taken.lockError) {
        // Only would-block and try-again errors give kExitLocked (75), because for those the same
        // command can simply be run again.
        if (error == std::errc::operation_would_block || error == std::errc::resource_unavailable_try_again)
            return fail(kExitLocked, place.shown + " is open in a running quorva; sync again once it has ended" + nothing);
        return fail(kExitFailure, place.shown + ": cannot lock the card file: " + errorText(error) + nothing);
    }
    if (auto status = reportJournal(place, taken.journal.outcome, taken.journal.error, nothing)) return *status;
    CardFileContents contents;
    // Whatever stands at the name is read (and a link there that is not the
    // user's own refused), so that nothing is written over it unread.
    const bool dataExists = identityOf(names.dataTarget).has_value();
    // A missing card file leaves contents empty, so the folder's cards are planned against an
    // empty card file.
    if (dataExists)
        if (const std::error_code error = readCardFile(names, contents))
            return fail(kExitFailure, place.shown + ": cannot read the card file: " + errorText(error) + nothing);

    SidecarOfCards sidecar;
    std::string problem;
    // problem, when it is set, is a more specific reason than the error code and is shown instead
    // of it.
    if (const std::error_code error = readSidecarOf(names.sidecar, contents.records, contents.notesImage, sidecar, problem))
        return fail(kExitFailure, names.sidecar + ": cannot read the sync sidecar: " +
                                      (problem.empty() ? errorText(error) : problem) + nothing);
    std::vector<VdirFile> files;
    if (const std::error_code error = readVdir(request.directory, files))
        return fail(kExitFailure, request.directory + ": cannot read the folder: " + errorText(error) + nothing);

    const std::vector<SyncCard> cards = cardsOf(contents, sidecar.sidecar);
    // Inspection and planning both see the deleted list from the sidecar, so cards deleted on one
    // side are not brought back from the other.
    const std::vector<SyncItem> items = inspectFiles(std::move(files), cards, sidecar.sidecar.deleted);
    const SyncPlan plan = planSync(cards, sidecar.sidecar.deleted, items, newCardUid);

    // Everything is checked before anything is written.
    if (const std::string over = overLimits(plan); !over.empty()) return fail(kExitFailure, place.shown + ": " + over + nothing);
    if (!request.forceDelete) {
        // Example: a folder that held 3 files and would be left with none is refused unless
        // --force-delete is given.
        if (plan.filesBefore > 0 && plan.filesAfter == 0)
            return fail(kExitFailure, request.directory + " would lose every card (" + plural(plan.filesBefore, "file") +
                                          "); run again with --force-delete if that is meant" + nothing);
        // The same guard for the card file: some card held text before the sync, and no card would
        // hold text after it.
        if (anyNonBlank(cards) && !anyNonBlank(plan.cards))
            return fail(kExitFailure, place.shown + " would lose every card (" + plural(cards.size(), "card") +
                                          "); run again with --force-delete if that is meant" + nothing);
    }
    if (request.dryRun) {
        // Each step passes through terminalSafe before printing. stdout is flushed so the steps
        // come out before the closing message.
        for (const std::string& step : plan.steps) std::printf("%s\n", terminalSafe(step).c_str());
        std::fflush(stdout);
        return fail(kExitSuccess, place.shown + " and " + request.directory + ", dry run: " +
                                      summaryOf(plan, sidecar.rematched) + nothing);
    }

    // The folder first, all of it on disk before the cards are saved.
    PendingSyncs syncs;
    // All writes are made before any removal. Any failure returns before the card file is touched.
    for (const FileWrite& write : plan.writes)
        if (const std::error_code error = writeVdirFile(request.directory, write.name, write.bytes, syncs))
            return fail(kExitFailure, request.directory + "/" + write.name + ": cannot write: " + errorText(error) +
                                          " (the card file is unchanged; the next sync goes on from here)");
    for (const std::string& name : plan.removals)
        if (const std::error_code error = removeVdirFile(request.directory, name, syncs))
            return fail(kExitFailure, request.directory + "/" + name + ": cannot delete: " + errorText(error) +
                                          " (the card file is unchanged; the next sync goes on from here)");
    // Runs the pending disk syncs collected while writing and removing, so the folder is on disk
    // before the cards are saved.
    if (const std::error_code error = syncs.run())
        return fail(kExitFailure, request.directory + ": cannot write to disk: " + errorText(error) +
                                      " (the card file is unchanged; the next sync goes on from here)");

    // When no card file existed, one is written even if the plan leaves the cards unchanged.
    const bool cardFileChanged = plan.cardFileChanged || !dataExists;
    // If the save fails here, the folder is already updated but the sidecar still describes the
    // last sync, so the next run plans again from that state.
    if (const std::string problem = commitCards(names, lock, plan, cardFileChanged, contents, sidecar); !problem.empty())
        return fail(kExitFailure, place.shown + ": " + problem + " (the next sync goes on from here)");
    return fail(kExitSuccess, place.shown + " and " + request.directory + ": " + summaryOf(plan, sidecar.rematched));
}

}  // namespace quorva::exchange
