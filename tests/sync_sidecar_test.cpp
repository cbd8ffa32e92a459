// The sync sidecar: its file format, the digests of cards, finding cards
// again after another program changed the card file, and the full-screen
// program keeping the entries in step with its cards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content_hash.h"
#include "records/record_commands.h"
#include "shell/record_sort.h"
#include "store/capture_file.h"
#include "store/card_sync.h"
#include "store/data_file.h"
#include "store/note_block.h"
#include "store/record_table.h"
#include "store/sync_rematch.h"
#include "store/sync_sidecar.h"
#include "testkit.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::card;

std::string noteBlockOf(const std::vector<std::string>& text) {
    NoteLines lines;
    for (std::size_t i = 0; i < text.size(); ++i) lines[i + 1] = text[i];
    return encodeNoteBlock(lines);
}

SyncEntry syncedEntry(const std::string& uid, const Record& record, const std::string& note = {}) {
    // The digest comes from the record and note as digestOfCard makes it, so a card with that text
    // and note is found again by its text.
    return {uid, digestOfCard(record, note), uid + ".vcf", contentHash(uid)};
}

TEST(SyncSidecar, WrittenAndReadBackWithAwkwardUidsAndDeletedCards) {
    SyncSidecar sidecar;
    sidecar.stamp = {512, 0x0123456789abcdefULL};
    // Entries cover a UID with a tab, a newline, a literal %25 and spaces, an entry without file
    // name or file hash, and an empty entry; all must come back equal.
    sidecar.entries = {syncedEntry("plain-uid", card({"Ann"})),
                       {"tab\tline\nend%25 and spaces", digestOfCard(card({"Bob"}), ""), "", std::nullopt},
                       {}};
    sidecar.deleted = {syncedEntry("gone@example.org", card({"Cyd"}))};
    std::string problem;
    const std::optional<SyncSidecar> read = decodeSidecar(encodeSidecar(sidecar), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, sidecar);
    // Even an empty sidecar carries the header and a stamp line of a number and sixteen hex
    // digits.
    EXPECT_EQ(encodeSidecar(SyncSidecar{}), "quorva-sync 1\nstamp\t0\t0000000000000000\n");
}

TEST(SyncSidecar, TextsThisProgramDidNotWriteAreRefused) {
    // A well-formed header and stamp, so each case below is refused for the one thing it adds.
    const std::string head = "quorva-sync 1\nstamp\t256\t0000000000000001\n";
    // A digest is two tab-separated parts, sixteen hex digits then 80 characters; a card line
    // holds kind, UID, these two parts, file name and file hash.
    const std::string digest = "00000000000000aa\t" + std::string(80, 'b');
    // These cases show the rules: header and version must match, the text ends with a newline, the
    // stamp is not negative, a file name has no path and comes with its hash, a UID comes with its
    // digest, escapes are complete, and card lines come before deleted lines.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"another header", "quorva-sync 2\nstamp\t0\t0000000000000000\n"},
        {"no line end", head.substr(0, head.size() - 1)},
        {"a bad stamp", "quorva-sync 1\nstamp\t-1\t0000000000000000\n"},
        {"a file name with a path", head + "card\tu\t" + digest + "\t../x.vcf\t0000000000000001\n"},
        {"a file name without its hash", head + "card\tu\t" + digest + "\tu.vcf\t\n"},
        {"a UID without its digest", head + "card\tu\t\t\t\t\n"},
        {"a short digest", head + "card\tu\t00000000000000aa\tbb\t\t\n"},
        {"a bad escape", head + "card\tu%4\t" + digest + "\t\t\n"},
        {"a card after the deleted ones",
         head + "deleted\tu\t" + digest + "\tu.vcf\t0000000000000001\ncard\t\t\t\t\t\n"},
        {"an unknown kind", head + "cards\t\t\t\t\t\n"},
    };
    for (const auto& [what, text] : cases) {
        std::string problem;
        EXPECT_FALSE(decodeSidecar(text, problem)) << what;
        // A refusal must always say why.
        EXPECT_FALSE(problem.empty()) << what;
    }
}

TEST(SyncSidecar, TheDigestIsTheTextAloneAndABlankNoteIsNoNote) {
    const Record ann = card({"Ann", "12 Main St"}, {"memo"});
    Record linked = ann;
    // The note link is not part of the digest; only text counts.
    linked.setNoteLink(57);
    EXPECT_EQ(digestOfCard(ann, ""), digestOfCard(linked, ""));
    EXPECT_EQ(digestOfCard(ann, ""), digestOfCard(ann, blankNoteBlock()));
    // Trailing spaces and trailing empty note lines leave the digest unchanged, but the line a
    // note's text stands on changes it.
    EXPECT_EQ(digestOfCard(ann, noteBlockOf({"hi"})), digestOfCard(ann, noteBlockOf({"hi   ", "", ""})));
    EXPECT_NE(digestOfCard(ann, ""), digestOfCard(ann, noteBlockOf({"hi"})));
    EXPECT_NE(digestOfCard(ann, noteBlockOf({"hi"})), digestOfCard(ann, noteBlockOf({"", "hi"})));

    // One changed line changes the text and that field alone.
    const CardDigest before = digestOfCard(ann, "");
    const CardDigest after = digestOfCard(card({"Ann", "14 Main St"}, {"memo"}), "");
    EXPECT_NE(before.text, after.text);
    for (int field = 0; field < kDigestFields; ++field)
        EXPECT_EQ(before.fields[field] == after.fields[field], field != 1) << field;
    EXPECT_TRUE(isBlankField(before, 2));
    EXPECT_FALSE(isBlankField(before, 5));
}

TEST(SyncSidecar, BlankCardsAreThoseWithoutAnyText) {
    Record zero;
    // A default Record, a blank record and a blank note block all count as blank; text on any
    // line, in the note block or in the second list of lines makes a card non-blank.
    EXPECT_TRUE(isBlankCard(zero, ""));
    EXPECT_TRUE(isBlankCard(makeBlankRecord(), ""));
    EXPECT_TRUE(isBlankCard(makeBlankRecord(), blankNoteBlock()));
    EXPECT_FALSE(isBlankCard(makeBlankRecord(), noteBlockOf({"", "text"})));
    EXPECT_FALSE(isBlankCard(card({"", "", "", "", "x"}), ""));
    EXPECT_FALSE(isBlankCard(card({}, {"", "", "", "m"}), ""));
    Record marker = card({"Name"});
    marker.setLine(3, kBlankMarker);
    EXPECT_FALSE(isBlankCard(marker, ""));
}

// Cards named by letters; entries with UIDs "u" + the letter.
std::vector<CardDigest> digests(const std::vector<Record>& records) {
    std::vector<CardDigest> result;
    // Each card is digested with an empty note, as syncedEntry's default, so an unchanged card
    // matches its entry's text.
    for (const Record& record : records) result.push_back(digestOfCard(record, ""));
    return result;
}

std::vector<std::string> uidsOf(const std::vector<SyncEntry>& entries) {
    std::vector<std::string> uids;
    for (const SyncEntry& entry : entries) uids.push_back(entry.uid);
    return uids;
}

TEST(SyncSidecar, CardsAreFoundAgainByTextThenPlaceThenMostFields) {
    const Record a = card({"Ann Able", "1 A St", "Town A"}), b = card({"Bob Best", "2 B St", "Town B"}),
                 c = card({"Cyd Cole", "3 C St", "Town C"}), d = card({"Dan Dove", "4 D St", "Town D"}),
                 e = card({"Eve East", "5 E St", "Town E"});
    SyncSidecar sidecar;
    for (const auto& [uid, record] : std::vector<std::pair<std::string, Record>>{
             {"uA", a}, {"uB", b}, {"uC", c}, {"uD", d}, {"uE", e}})
        sidecar.entries.push_back(syncedEntry(uid, record));
    sidecar.entries.push_back({});  // a card never synced identifies nothing
    const Record cEdited = card({"Cyd Cole", "3 C Street", "Town C"});
    const Record wholly = card({"Somebody Else", "9 Z St"});
    const Record dMoved = card({"Dan Dove", "44 D St", "Town D"});
    struct Case {
        const char* what;
        std::vector<Record> cards;
        std::vector<std::string> uids;
        RematchCounts counts;
        std::vector<std::string> deleted;
    };
    // Counts are cards found by text, by place and by shared fields; an edited or wholly replaced
    // card at its old place takes that place's UID, and dMoved, whose place is taken by a text
    // match, is found by the name and town it kept.
    const std::vector<Case> cases = {
        {"unchanged", {a, b, c, d, e}, {"uA", "uB", "uC", "uD", "uE"}, {5, 0, 0}, {}},
        {"sorted backwards", {e, d, c, b, a}, {"uE", "uD", "uC", "uB", "uA"}, {5, 0, 0}, {}},
        {"one edited where it stands", {a, b, cEdited, d, e}, {"uA", "uB", "uC", "uD", "uE"}, {4, 1, 0}, {}},
        {"one replaced wholly where it stands", {a, b, wholly, d, e}, {"uA", "uB", "uC", "uD", "uE"}, {4, 1, 0}, {}},
        {"one deleted, one added at the end", {a, b, d, e, wholly}, {"uA", "uB", "uD", "uE", ""}, {4, 0, 0}, {"uC"}},
        {"sorted and one edited", {e, dMoved, c, b, a}, {"uE", "uD", "uC", "uB", "uA"}, {4, 0, 1}, {}},
        {"a card inserted before an edited one", {a, b, wholly, cEdited, d, e},
         {"uA", "uB", "", "uC", "uD", "uE"}, {4, 0, 1}, {}},
        {"duplicates in their order", {a, a, b}, {"uA", "", "uB"}, {2, 0, 0}, {"uC", "uD", "uE"}},
    };
    // A card matching nothing gets an empty UID, a second copy of a card gets none, and unmatched
    // entries move to deleted; an inserted card does not take uC, which the edited card behind it
    // keeps through its shared fields.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Rematch result = rematchCards(sidecar, digests(test.cards), {1, 2});
        EXPECT_EQ(uidsOf(result.sidecar.entries), test.uids);
        EXPECT_EQ(result.counts, test.counts);
        EXPECT_EQ(uidsOf(result.sidecar.deleted), test.deleted);
        // The stamp passed in is set on the result in every case.
        EXPECT_EQ(result.sidecar.stamp, (CardFileStamp{1, 2}));
    }
}

// The full-screen program on a card file that has a sidecar.
class SidecarKeepingTest : public testkit::SessionTest {
protected:
    SidecarKeepingTest() { initWindowLayer(s, 5); }

    void writeCardFileWithSidecar(const std::vector<Record>& records) {
        testkit::writeDataFile("ADDRESS.QVR", records);
        SyncSidecar sidecar;
        std::string bytes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            sidecar.entries.push_back(syncedEntry("u" + std::string(trimmed(records[i].line(1))), records[i]));
            bytes.append(records[i].bytes.data(), kRecordSize);
        }
        const std::string_view pieces[] = {bytes};
        sidecar.stamp = stampOfCards(pieces);
        testkit::writeFile("ADDRESS.qvs", encodeSidecar(sidecar));
    }
    static std::string_view trimmed(std::string_view text) { return text.substr(0, text.find(' ')); }
    // "none" marks that no sidecar is loaded, unlike an empty list of entries.
    std::vector<std::string> uids() const { return s.syncSidecar ? uidsOf(s.syncSidecar->entries) : std::vector<std::string>{"none"}; }
    // Must be called only while a sidecar is loaded.
    std::vector<std::string> deletedUids() const { return uidsOf(s.syncSidecar->deleted); }
};

TEST_F(SidecarKeepingTest, EntriesFollowTheirCardsThroughEveryChangeOfPlace) {
    writeCardFileWithSidecar({card({"D"}), card({"B"}), card({"C"}), card({"A"})});
    runProgram();
    // Loaded with the card file because its stamp matches, the entries stand in card order.
    ASSERT_EQ(uids(), (std::vector<std::string>{"uD", "uB", "uC", "uA"}));

    type("1");
    keys({keys::Enter});
    askSortLine(s);
    sortRecords(s);
    // Sorting moves each entry with its card.
    EXPECT_EQ(uids(), (std::vector<std::string>{"uA", "uB", "uC", "uD"}));

    s.currentRecord = 2;
    // An inserted card gets an empty entry at its place; a deleted card's entry then moves to the
    // deleted list.
    insertRecord(s, s, s);
    EXPECT_EQ(uids(), (std::vector<std::string>{"uA", "", "uB", "uC", "uD"}));
    s.currentRecord = 4;
    deleteRecord(s, s, s, s);
    EXPECT_EQ(uids(), (std::vector<std::string>{"uA", "", "uB", "uD"}));
    EXPECT_EQ(deletedUids(), (std::vector<std::string>{"uC"}));
    appendRecord(s, s, s);
    EXPECT_EQ(uids(), (std::vector<std::string>{"uA", "", "uB", "uD", ""}));
    s.currentRecord = s.recordCount + 1;  // the editor paged past the last card
    // Placing a card past the last one adds its entry too, so entries and cards stay equal in
    // number.
    placeCurrentRecord(s);
    EXPECT_EQ(uids().size(), 6u);

    // captureIntoFile reports success with a false value, as these asserts require; each captured
    // card taken in gets an empty entry.
    ASSERT_FALSE(captureIntoFile(card({"Captured"}), kPrivateFileMode));
    ASSERT_FALSE(captureIntoFile(card({"Captured too"}), kPrivateFileMode));
    takeCaptureRecords(s);
    EXPECT_EQ(uids(), (std::vector<std::string>{"uA", "", "uB", "uD", "", "", "", ""}));
    EXPECT_EQ(static_cast<int>(uids().size()), s.recordCount);

    // Saved with the cards, and found again as the card file's own at the next opening.
    ASSERT_EQ(writeCardFiles(s), SaveOutcome::Saved);
    std::string problem;
    // The saved sidecar holds the same entries and deleted list, with a stamp of the card file as
    // just written, so the next opening accepts it.
    const std::optional<SyncSidecar> saved = decodeSidecar(testkit::readFile("ADDRESS.qvs"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->entries, s.syncSidecar->entries);
    EXPECT_EQ(saved->deleted, s.syncSidecar->deleted);
    const std::string data = testkit::readFile("ADDRESS.QVR");
    const std::string_view pieces[] = {data};
    EXPECT_EQ(saved->stamp, stampOfCards(pieces));
}

TEST_F(SidecarKeepingTest, SavedUnderANewNameTheCardsKeepTheirUids) {
    writeCardFileWithSidecar({card({"A"}), card({"B"})});
    runProgram();
    // Only the file name changes before saving, and the sidecar follows it to OTHER.qvs.
    s.dataFileName = "OTHER.QVR";  // as "Save File With New File Name" leaves it
    ASSERT_EQ(writeCardFiles(s), SaveOutcome::Saved);
    std::string problem;
    const std::optional<SyncSidecar> saved = decodeSidecar(testkit::readFile("OTHER.qvs"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(uidsOf(saved->entries), (std::vector<std::string>{"uA", "uB"}));
}

TEST_F(SidecarKeepingTest, ACardFileWithoutASidecarGetsNone) {
    testkit::writeDataFile("ADDRESS.QVR", {card({"A"})});
    runProgram();
    appendRecord(s, s, s);
    ASSERT_EQ(writeCardFiles(s), SaveOutcome::Saved);
    // A card file opened without a sidecar is saved without one, even after a change.
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.qvs"));
}

TEST_F(SidecarKeepingTest, DeletingTheOnlyCardLeavesANewOne) {
    writeCardFileWithSidecar({card({"Only"})});
    runProgram();
    s.currentRecord = 1;
    deleteRecord(s, s, s, s);
    // The program keeps one card, now with an empty entry, while the old UID goes to deleted.
    EXPECT_EQ(uids(), (std::vector<std::string>{""}));
    EXPECT_EQ(deletedUids(), (std::vector<std::string>{"uOnly"}));
}

TEST_F(SidecarKeepingTest, ASidecarOfAnotherStateOfTheFileIsNotKept) {
    writeCardFileWithSidecar({card({"A"}), card({"B"})});
    // The same cards in another order: the bytes, and so the stamp, no longer match the sidecar.
    testkit::writeDataFile("ADDRESS.QVR", {card({"B"}), card({"A"})});  // changed by another program
    runProgram();
    EXPECT_EQ(uids(), (std::vector<std::string>{"none"}));
    // The program does not load it yet leaves the file as it was; its first 14 bytes are the
    // header line.
    EXPECT_EQ(testkit::readFile("ADDRESS.qvs").substr(0, 14), "quorva-sync 1\n");  // left for the sync
}

}  // namespace
}  // namespace quorva
