// The merge between a card file and a folder of .vcf files, worked out as a
// plan: one table of situations and what the sync makes of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/sync_plan.h"
#include "exchange/vcard_merge.h"
#include "exchange/vcard_writer.h"
#include "exchange_support.h"
#include "platform/content_hash.h"

namespace quorva::exchange {
namespace {

using testing::makeCard;

// Every person shares the address line and, unless a phone is given, the number 555-0100; the
// tests edit that number so that one side differs from the other.
Card person(const std::string& name, const std::string& phone = "Tel 555-0100") {
    return makeCard({{name, "1 Main St", phone}, {}, std::nullopt});
}

// One side of a pair as the last sync left it: the card, its file and the entry between them.
struct Synced {
    Card card;
    std::string uid;
    std::string file;  // the .vcf as written
    // The entry a sync leaves for this pair: the card's digest and the hash of the file's bytes,
    // so a later run sees both sides as unchanged until one differs from these.
    SyncEntry entry() const { return {uid, digestOf(card), uid + ".vcf", contentHash(file)}; }
};

// The file is the card written with the given UID, so card, file and entry agree, as right after a
// sync.
Synced synced(const Card& card, const std::string& uid) { return {card, uid, vcardOf(card, uid)}; }

// The hash is always taken from the bytes given, so any edit to a file's text makes it differ from
// the vcfHash an entry holds.
VdirFile fileOf(const std::string& name, const std::string& bytes) { return {name, bytes, contentHash(bytes)}; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // A missing pattern fails the test rather than quietly giving a situation equal to the
    // unchanged one; the text then comes back as it was.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> namesOf(const SyncPlan& plan) {
    std::vector<std::string> names;
    for (const PlannedCard& card : plan.cards) names.push_back(cardName(card.card.record));
    return names;
}

std::vector<std::string> written(const SyncPlan& plan) {
    std::vector<std::string> names;
    for (const FileWrite& write : plan.writes) names.push_back(write.name);
    return names;
}

// One row of the table: the card file's cards with their entries (an empty entry for a card never
// synced), the entries of cards deleted there, and the folder's files.
struct Situation {
    const char* what;
    std::vector<SyncCard> cards;
    std::vector<SyncEntry> deleted;
    std::vector<VdirFile> files;
    // Expected:
    std::vector<std::string> names;
    std::vector<std::string> writes;
    std::vector<std::string> removals;
    // Six counts; the rows show the first three as cards new, changed and deleted from the folder,
    // and the last three as files written new, rewritten and removed there.
    SyncCounts counts;
    std::vector<std::string> conflicts = {};
};

SyncPlan planOf(const Situation& situation) {
    int made = 0;
    // Fresh UIDs count from one within each plan, so the first card that needs a file is written
    // as new-1.vcf and the rows can name it.
    const std::function<std::string()> newUid = [&made] { return "new-" + std::to_string(++made); };
    return planSync(situation.cards, situation.deleted, inspectFiles(situation.files, situation.cards, situation.deleted),
                    newUid);
}

TEST(SyncPlan, EachSituationGivesItsChanges) {
    const Synced ann = synced(person("Ann"), "ua"), bob = synced(person("Bob"), "ub");
    const Card annHere = person("Ann", "Tel 555-0111");  // changed in the card file
    const std::string annThere = replaced(ann.file, "TEL:555-0100", "TEL:555-0999");  // changed in the folder
    // The folder's edit read back as a card; the row where both sides changed alike gives the card
    // file exactly this card.
    const Card annThereCard = *inspectFiles({fileOf("ua.vcf", annThere)}, {}, {})[0].card;
    const std::string annNoUid = replaced(ann.file, "UID:ua\r\n", "");
    // Rows to note: in a conflict ua.vcf keeps the folder's text and the second Ann goes to
    // new-1.vcf; a blank card gets no file; a synced card emptied here removes its file; a card
    // that already has a file from an interrupted run is paired with it, so nothing is written; an
    // unreadable file is left alone.
    const std::vector<Situation> situations = {
        {"nothing changed", {{ann.card, ann.entry()}, {bob.card, bob.entry()}}, {},
         {fileOf("ua.vcf", ann.file), fileOf("ub.vcf", bob.file)}, {"Ann", "Bob"}, {}, {}, {}},
        {"changed in the card file", {{annHere, ann.entry()}}, {}, {fileOf("ua.vcf", ann.file)}, {"Ann"}, {"ua.vcf"},
         {}, {0, 0, 0, 0, 1, 0}},
        {"changed in the folder", {{ann.card, ann.entry()}}, {}, {fileOf("ua.vcf", annThere)}, {"Ann"}, {}, {},
         {0, 1, 0, 0, 0, 0}},
        {"new in the card file", {{ann.card, ann.entry()}, {person("Cyd"), {}}}, {}, {fileOf("ua.vcf", ann.file)},
         {"Ann", "Cyd"}, {"new-1.vcf"}, {}, {0, 0, 0, 1, 0, 0}},
        {"new in the folder", {{ann.card, ann.entry()}}, {}, {fileOf("ua.vcf", ann.file), fileOf("ub.vcf", bob.file)},
         {"Ann", "Bob"}, {}, {}, {1, 0, 0, 0, 0, 0}},
        {"deleted in the card file", {{bob.card, bob.entry()}}, {ann.entry()},
         {fileOf("ua.vcf", ann.file), fileOf("ub.vcf", bob.file)}, {"Bob"}, {}, {"ua.vcf"}, {0, 0, 0, 0, 0, 1}},
        {"deleted in the folder", {{ann.card, ann.entry()}, {bob.card, bob.entry()}}, {}, {fileOf("ub.vcf", bob.file)},
         {"Bob"}, {}, {}, {0, 0, 1, 0, 0, 0}},
        {"deleted in the card file, changed in the folder", {}, {ann.entry()}, {fileOf("ua.vcf", annThere)}, {"Ann"}, {},
         {}, {1, 0, 0, 0, 0, 0}},
        {"deleted in the folder, changed in the card file", {{annHere, ann.entry()}}, {}, {}, {"Ann"}, {"ua.vcf"}, {},
         {0, 0, 0, 1, 0, 0}},
        {"changed alike on both sides", {{annThereCard, ann.entry()}}, {}, {fileOf("ua.vcf", annThere)}, {"Ann"}, {}, {},
         {}},
        {"changed differently on both sides", {{annHere, ann.entry()}}, {}, {fileOf("ua.vcf", annThere)},
         {"Ann", "Ann"}, {"new-1.vcf"}, {}, {1, 1, 0, 1, 0, 0}, {"Ann"}},
        {"a blank card", {{makeCard({{}, {}, std::nullopt}), {}}}, {}, {}, {""}, {}, {}, {}},
        {"a synced card emptied here", {{makeCard({{}, {}, std::nullopt}), ann.entry()}}, {}, {fileOf("ua.vcf", ann.file)},
         {""}, {}, {"ua.vcf"}, {0, 0, 0, 0, 0, 1}},
        {"cut off after the files were written: a new card finds its file", {{person("Cyd"), {}}}, {},
         {fileOf("new-9.vcf", vcardOf(person("Cyd"), "new-9"))}, {"Cyd"}, {}, {}, {}},
        {"a file that cannot be read is left alone with its card", {{ann.card, ann.entry()}}, {},
         {fileOf("ua.vcf", "BEGIN:VCARD\r\nUID:ua\r\nFN:Ann\r\n")}, {"Ann"}, {}, {}, {}},
        {"a file that cannot be read stands for its card by its name", {{ann.card, ann.entry()}}, {},
         {fileOf("ua.vcf", "BEGIN:VCARD\r\nFN:Ann\r\n")}, {"Ann"}, {}, {}, {}},
        {"a file without a UID gets one", {}, {}, {fileOf("x.vcf", annNoUid)}, {"Ann"}, {"x.vcf"}, {},
         {1, 0, 0, 0, 1, 0}},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.what);
        const SyncPlan plan = planOf(situation);
        EXPECT_EQ(namesOf(plan), situation.names);
        EXPECT_EQ(written(plan), situation.writes);
        EXPECT_EQ(plan.removals, situation.removals);
        // SyncCounts compares as a whole, so a row's {} expects the counts of SyncCounts{}, the
        // ones a run with nothing to do gives.
        EXPECT_EQ(plan.counts, situation.counts);
        EXPECT_EQ(plan.conflicts, situation.conflicts);
        // Every card the plan keeps is named, and its entry is what a next run finds.
        for (const PlannedCard& card : plan.cards) {
            // A blank card gets no UID, as the blank-card row shows by writing no file, so it is
            // left out of this check.
            if (isBlank(card.card)) continue;
            EXPECT_FALSE(card.entry.uid.empty());
            // The entry must carry the digest of the card as planned, or the next run would take
            // the card for changed in the card file.
            EXPECT_EQ(card.entry.digest, digestOf(card.card));
        }
    }
}

TEST(SyncPlan, ARunAfterASyncFindsNothingToDo) {
    const Synced ann = synced(person("Ann"), "ua");
    const std::string annThere = replaced(ann.file, "TEL:555-0100", "TEL:555-0999");
    // One run with a conflict on Ann, a card Cyd new in the card file and a file for Bob new in
    // the folder, so the second run meets each kind of result.
    const Situation first{"", {{person("Ann", "Tel 555-0111"), ann.entry()}, {person("Cyd"), {}}}, {},
                          {fileOf("ua.vcf", annThere), fileOf("ub.vcf", vcardOf(person("Bob"), "ub"))},
                          {}, {}, {}, {}};
    const SyncPlan plan = planOf(first);
    // The folder and the cards as the plan leaves them.
    std::vector<VdirFile> files = first.files;
    // Each write replaces the file of that name or adds it, giving the folder as the plan leaves
    // it.
    for (const FileWrite& write : plan.writes) {
        std::erase_if(files, [&](const VdirFile& file) { return file.name == write.name; });
        files.push_back(fileOf(write.name, write.bytes));
    }
    // The second run gets the plan's own deleted entries and each planned card with the entry the
    // plan gave it.
    Situation second{"", {}, plan.deleted, files, {}, {}, {}, {}};
    for (const PlannedCard& card : plan.cards) second.cards.push_back({card.card, card.entry});
    const SyncPlan again = planOf(second);
    // Any write, removal, card-file change or count here would mean the first plan's entries do
    // not describe what it left.
    EXPECT_EQ(again.writes.size(), 0u);
    EXPECT_EQ(again.removals.size(), 0u);
    EXPECT_FALSE(again.cardFileChanged);
    EXPECT_EQ(again.counts, SyncCounts{});
}

TEST(SyncPlan, ARewrittenFileKeepsWhatThisProgramDoesNotWrite) {
    const Synced ann = synced(person("Ann"), "ua");
    // A file with properties this program does not write: a folded PHOTO line, BDAY, CATEGORIES, a
    // grouped label and an unknown property with a parameter.
    const std::string theirs = replaced(ann.file, "END:VCARD",
                                        "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                                        " AAAQABAAD\r\nBDAY:19800101\r\nCATEGORIES:friends\r\n"
                                        "item1.X-ABLABEL:custom\r\nX-UNKNOWN;P=1:keep me\r\nEND:VCARD");
    SyncEntry entry = ann.entry();
    // The entry records this file as last synced, so only the card file's edit counts and the plan
    // rewrites ua.vcf instead of keeping two versions as a conflict.
    entry.vcfHash = contentHash(theirs);
    const Situation situation{"", {{person("Ann", "Tel 555-0111"), entry}}, {}, {fileOf("ua.vcf", theirs)},
                              {}, {}, {}, {}};
    const SyncPlan plan = planOf(situation);
    ASSERT_EQ(plan.writes.size(), 1u);
    const std::string& bytes = plan.writes[0].bytes;
    for (const char* kept : {"PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD\r\n", "BDAY:19800101\r\n",
                             "CATEGORIES:friends\r\n", "item1.X-ABLABEL:custom\r\n", "X-UNKNOWN;P=1:keep me\r\n",
                             "UID:ua\r\n", "TEL:555-0111\r\n"})
        EXPECT_NE(bytes.find(kept), std::string::npos) << kept << " in\n" << bytes;
    EXPECT_EQ(bytes.find("555-0100"), std::string::npos);
    // Read back, it is the card exactly.
    const std::vector<SyncItem> items = inspectFiles({fileOf("ua.vcf", bytes)}, {}, {});
    ASSERT_TRUE(items[0].card);
    EXPECT_EQ(items[0].card->record, person("Ann", "Tel 555-0111").record);
}

}  // namespace
}  // namespace quorva::exchange
