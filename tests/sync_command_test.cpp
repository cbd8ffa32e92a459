// --sync-vdir and the UIDs of --export, run as a user runs them: the built
// program on a card file and a folder of .vcf files, its messages, exit
// status and the files it leaves. (The sync through a real server is in
// tests/sync/.)

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exchange/vcard_writer.h"
#include "exchange_support.h"
#include "platform/atomic_file.h"
#include "program_run.h"
#include "testkit.h"

namespace quorva::exchange {
namespace {

using testing::makeCard;
using testing::writeCardFile;
using testkit::filesIn;
using testkit::Outcome;
using testkit::readFile;
using testkit::writeFile;

// Each test gets a scratch directory holding cards/ and contacts/. The program runs against
// cards/, so the "../contacts" that sync passes reaches folder().
class SyncCommandTest : public ::testing::Test {
public:
    SyncCommandTest() {
        std::filesystem::create_directory(cards());
        std::filesystem::create_directory(folder());
    }
    std::string cards() const { return scratch.path() + "/cards"; }
    std::string folder() const { return scratch.path() + "/contacts"; }
    // Runs the built program with cards() passed as its directory and returns its status, stdout
    // and stderr as an Outcome.
    Outcome quorva(const std::vector<std::string>& arguments) {
        return testkit::runProgram(QUORVA_PROGRAM, cards(), arguments);
    }
    // options is taken by copy, so the sync flags go in front and the caller's extra flags such as
    // --dry-run follow them.
    Outcome sync(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--sync-vdir", "../contacts"});
        return quorva(options);
    }
    // The files of both sides, to show that nothing changed.
    std::map<std::string, std::string> everything() const {
        std::map<std::string, std::string> files = filesIn(cards());
        for (const auto& [name, bytes] : filesIn(folder())) files["contacts/" + name] = bytes;
        return files;
    }
    // The uid is written into the vCard; it is what the folder side uses to match a file to a card
    // on later syncs.
    void addToFolder(const std::string& name, const Card& card, const std::string& uid) {
        writeFile(folder() + "/" + name, vcardOf(card, uid));
    }
    // Reads ADDRESS.QVR back and lists the card names in file order.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Record& record : testkit::readDataFile(cards() + "/ADDRESS.QVR")) result.push_back(cardName(record));
        return result;
    }

    testkit::ScratchDirectory scratch;
};

Card person(const std::string& name, bool note = false) {
    // Every person has the same phone line, so names alone tell cards apart. The optional note is
    // a single line, "a note".
    return makeCard({{name, "Tel 555-0100"}, {}, note ? std::optional(std::vector<std::string>{"a note"}) : std::nullopt});
}

// Builds "Person 1" to "Person count", each with or without a note.
std::vector<Card> people(int count, bool notes) {
    std::vector<Card> cards;
    for (int i = 1; i <= count; ++i) cards.push_back(person("Person " + std::to_string(i), notes));
    return cards;
}

TEST_F(SyncCommandTest, RefusalsChangeNothingAndSaySo) {
    struct Case {
        const char* what;
        std::function<void(SyncCommandTest&)> setUp;
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    // Every case starts from emptied directories, runs its setUp, and takes a snapshot. The sync
    // must then give the expected status and a single-line message containing the expected text,
    // and leave every file as it was.
    const std::vector<Case> cases = {
        {"past 1001 cards",
         [](SyncCommandTest& t) {
             // 1000 cards plus the 2 new files make 1002, one past the 1001 limit; both new names
             // are listed in the message.
             writeCardFile(t.cards() + "/ADDRESS", people(1000, false));
             t.addToFolder("x.vcf", person("Xena New"), "x");
             t.addToFolder("y.vcf", person("Yves New"), "y");
         },
         {}, 1, "the cards would be 1002 cards with 0 notes, of at most 1001 and 246; the sync would add Xena New, Yves New"},
        {"past 246 notes",
         [](SyncCommandTest& t) {
             // 246 noted cards plus one new noted card make 247 notes, one past 246.
             writeCardFile(t.cards() + "/ADDRESS", people(246, true));
             t.addToFolder("x.vcf", person("Xena New", true), "x");
         },
         {}, 1, "with 247 notes, of at most 1001 and 246; the sync would add Xena New"},
        {"a folder that would lose every card",
         [](SyncCommandTest& t) {
             writeCardFile(t.cards() + "/ADDRESS", people(2, false));
             // The first sync writes both cards to the folder as 2 files. Emptying the card file
             // afterwards means the next sync would delete both files.
             ASSERT_EQ(t.sync().status, 0);
             writeCardFile(t.cards() + "/ADDRESS", {});  // emptied by another program
         },
         {}, 1, "would lose every card (2 files); run again with --force-delete if that is meant (nothing changed)"},
        {"a card file that would lose every card",
         [](SyncCommandTest& t) {
             writeCardFile(t.cards() + "/ADDRESS", people(2, false));
             ASSERT_EQ(t.sync().status, 0);
             // With every folder file removed, the next sync would delete both cards from
             // ADDRESS.QVR.
             for (const auto& [name, bytes] : filesIn(t.folder())) std::filesystem::remove(t.folder() + "/" + name);
         },
         {}, 1, "ADDRESS.QVR would lose every card (2 cards); run again with --force-delete"},
        {"a dry run",
         [](SyncCommandTest& t) {
             writeCardFile(t.cards() + "/ADDRESS", people(1, false));
             t.addToFolder("x.vcf", person("Xena New"), "x");
         },
         {"--dry-run"}, 0, "dry run: cards 1 added, 0 changed, 0 deleted; files 1 added, 0 changed, 0 deleted (nothing changed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cards());
        std::filesystem::remove_all(folder());
        std::filesystem::create_directory(cards());
        std::filesystem::create_directory(folder());
        c.setUp(*this);
        const auto before = everything();
        const Outcome outcome = sync(c.options);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // Exactly one newline means stderr holds a single message line.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(SyncCommandTest, ADryRunPrintsThePlanAndForceDeleteEmptiesTheFolder) {
    writeCardFile(cards() + "/ADDRESS", {person("Ann Able")});
    addToFolder("x.vcf", person("Xena New"), "x");
    const Outcome dry = sync({"--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // The plan goes to stdout. The new file's name for Ann is not known in advance, so only the
    // end of that line is matched.
    EXPECT_NE(dry.out.find("cards: add \"Xena New\" from x.vcf (new there)\n"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find(".vcf (\"Ann Able\", new)\n"), std::string::npos) << dry.out;

    // The real sync keeps Ann first and appends Xena. With the card file emptied, --force-delete
    // removes both folder files.
    ASSERT_EQ(sync().status, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann Able", "Xena New"}));
    writeCardFile(cards() + "/ADDRESS", {});
    const Outcome forced = sync({"--force-delete"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("files 0 added, 0 changed, 2 deleted"), std::string::npos) << forced.err;
    EXPECT_TRUE(filesIn(folder()).empty());
}

// With no card file yet, the folder supplies both cards and Ann's note goes into ADDRESS.qvn. The
// summary names the canonical path of the folder.
TEST_F(SyncCommandTest, ANewMachineStartsFromTheFolder) {
    addToFolder("a.vcf", person("Ann Able", true), "a");
    addToFolder("b.vcf", person("Bob Best"), "b");
    const Outcome outcome = sync();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "quorva: ADDRESS.QVR and " + std::filesystem::canonical(folder()).string() +
                               ": cards 2 added, 0 changed, 0 deleted; files 0 added, 0 changed, 0 deleted\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann Able", "Bob Best"}));
    EXPECT_NE(readFile(cards() + "/ADDRESS.qvn").find("a note"), std::string::npos);
    // In step: nothing is written, the sidecar not either.
    const std::optional<FileIdentity> sidecar = identityOf(cards() + "/ADDRESS.qvs");
    ASSERT_TRUE(sidecar);
    EXPECT_NE(sync().err.find("already in step"), std::string::npos);
    EXPECT_EQ(identityOf(cards() + "/ADDRESS.qvs"), sidecar);
}

TEST_F(SyncCommandTest, TheCardFileOpenInAnotherProgramIsRefusedWithStatus75) {
    writeCardFile(cards() + "/ADDRESS", {person("Ann Able")});
    addToFolder("x.vcf", person("Xena New"), "x");
    // A falsy result from acquire means the test process now holds ADDRESS.$$K. While it is held,
    // the program refuses with status 75 and touches nothing.
    FileLock held;  // as the full-screen program holds it while the file is open
    ASSERT_FALSE(FileLock::acquire(cards() + "/ADDRESS.$$K", held));
    const auto before = everything();
    const Outcome outcome = sync();
    EXPECT_EQ(outcome.status, 75);
    EXPECT_EQ(outcome.err, "quorva: ADDRESS.QVR is open in a running quorva; sync again once it has ended (nothing changed)\n");
    EXPECT_EQ(everything(), before);
}

TEST_F(SyncCommandTest, ExportNamesEachCardOnceAndTheNamesFollowTheCards) {
    writeCardFile(cards() + "/ADDRESS", {person("Ann Able"), person("Bob Best")});
    const Outcome first = quorva({"--export", "vcard"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // A second export prints the same output, so the UIDs do not change between runs.
    EXPECT_EQ(quorva({"--export", "vcard"}).out, first.out);
    const auto uidOf = [](const std::string& text, const std::string& name) {
        // Finds the name's FN line, goes back to the BEGIN:VCARD that opens its card, and takes
        // the UID line's text up to its CR, skipping the four characters of "UID:".
        const std::size_t card = text.rfind("BEGIN:VCARD", text.find("FN:" + name));
        const std::size_t uid = text.find("UID:", card);
        return text.substr(uid + 4, text.find('\r', uid) - uid - 4);
    };
    const std::string ann = uidOf(first.out, "Ann Able"), bob = uidOf(first.out, "Bob Best");
    EXPECT_EQ(ann.size(), 36u);
    EXPECT_NE(ann, bob);
    // Another program puts the cards in another order: they are found again.
    writeCardFile(cards() + "/ADDRESS", {person("Bob Best"), person("Ann Able")});
    const Outcome after = quorva({"--export", "vcard"});
    EXPECT_EQ(uidOf(after.out, "Ann Able"), ann);
    EXPECT_EQ(uidOf(after.out, "Bob Best"), bob);
    EXPECT_NE(after.err.find("2 by their text, 0 by their place, 0 by most fields"), std::string::npos) << after.err;
}

TEST_F(SyncCommandTest, AnImportKeepsTheUidsOfTheCardsThere) {
    // The import adds Bob after Ann. Ann's earlier export must still be the exact start of the new
    // output, and stderr must stay empty.
    writeCardFile(cards() + "/ADDRESS", {person("Ann Able")});
    const std::string before = quorva({"--export", "vcard"}).out;
    writeFile(cards() + "/in.vcf", vcardOf(person("Bob Best")));
    ASSERT_EQ(quorva({"--import", "in.vcf"}).status, 0);
    const Outcome after = quorva({"--export", "vcard"});
    EXPECT_EQ(after.err, "");  // the sidecar was kept: nothing had to be found again
    EXPECT_EQ(after.out.substr(0, before.size()), before);
}

}  // namespace
}  // namespace quorva::exchange
