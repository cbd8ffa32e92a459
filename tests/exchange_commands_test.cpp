// --export, --import and --query run as a user runs them: the built program in
// a directory of card files, its output, messages, exit status and the files
// it leaves.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exchange/card.h"
#include "exchange_support.h"
#include "platform/atomic_file.h"
#include "store/note_block.h"
#include "store/notes_file.h"
#include "other_user.h"
#include "program_run.h"
#include "testkit.h"

namespace quorva::exchange {
namespace {

using testing::makeCard;
using testing::writeCardFile;
using testkit::readFile;
using testkit::ScratchDirectory;
using testkit::writeFile;
using testkit::Outcome;
using testkit::filesIn;

// Runs the built program QUORVA_PROGRAM in `directory` with the given arguments, standard input
// and extra environment entries. The Outcome holds its exit status, standard output and standard
// error.
Outcome run(const std::string& directory, const std::vector<std::string>& arguments, const std::string& input = {},
            const std::vector<std::string>& environment = {}) {
    return testkit::runProgram(QUORVA_PROGRAM, directory, arguments, input, environment);
}

// Appends the first kRecordSize bytes of each record. This gives the byte image that a data file
// holding just those records would have.
std::string dataImage(const std::vector<Record>& records) {
    std::string image;
    for (const Record& record : records) image.append(record.bytes.data(), kRecordSize);
    return image;
}

// kNoteLineCount lines, each kNoteLineWidth - 1 copies of one letter ('a' for the first, then on)
// plus a comma. Each line fills its full width, and the comma lands in the last column.
std::vector<std::string> fullNote() {
    std::vector<std::string> lines;
    for (int i = 0; i < kNoteLineCount; ++i) lines.push_back(std::string(kNoteLineWidth - 1, static_cast<char>('a' + i)) + ",");
    return lines;
}

// Six cards built once and kept in a static. They mix bytes above 127, lines at full width,
// commas, semicolons, quotes and backslashes, leading and trailing spaces, blank lines before text
// and a full note. They also hold an empty note list beside cards with no note at all (nullopt).
const std::vector<Card>& awkwardCards() {
    static const std::vector<Card> cards = {
        makeCard({{"Jos\x82 M\xA4nez", "Stra\xE1" "e 5", "8000 Z\x81rich", "jose@example.ch"}, {"Tel 044 123 45 67"}, std::nullopt}),
        makeCard({{"\xC9\xCD\xCD\xBB Box \xB3 drawing \xC8\xCD\xCD\xBC", "", "", "after two blank lines"}, {}, std::nullopt}),
        makeCard({{std::string(35, 'W'), std::string(34, 'x') + ",", std::string(35, '\xCD'), "", "  leading"},
                  {std::string(20, 'm'), std::string(20, '\\'), std::string(20, ';'), std::string(20, '"')},
                  fullNote()}),
        makeCard({{"Smith, \"Bob\"; Jr.", "a\\b\\\\c", "C:\\DOS\\", "x;y,z\\n", "  leading spaces"},
                  {"  lead", "trail  ", "a,b;c", "\"q\""},
                  std::vector<std::string>{"", "  indented", "comma, semicolon; back\\slash \\n"}}),
        makeCard({{"", "", "Only line three"}, {}, std::vector<std::string>{}}),
        makeCard({{"Mail Person", "mary@example.com", "Cell (555) 123-4567"}, {"x@y.io"}, std::nullopt}),
    };
    return cards;
}

// An export in each format, imported into an empty card file, must rebuild both the data file and
// the notes file byte for byte. The six cards give "6 cards imported".
TEST(ExchangeCommands, ExportThenImportIntoAnEmptyFileGivesTheSameBytes) {
    ScratchDirectory scratch;
    writeCardFile(scratch.path() + "/SOURCE", awkwardCards());
    for (const char* format : {"vcard", "csv"}) {
        SCOPED_TRACE(format);
        const Outcome exported = run(scratch.path(), {"--export", format, "SOURCE"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        writeFile(scratch.path() + "/cards.out", exported.out);
        // Both target files are removed before each format, so the csv import also starts empty
        // and does not append after the vcard one.
        std::filesystem::remove(scratch.path() + "/TARGET.QVR");
        std::filesystem::remove(scratch.path() + "/TARGET.qvn");
        // The target is given in lower case as "target.qvr", yet the files checked are TARGET.QVR
        // and TARGET.qvn.
        const Outcome imported = run(scratch.path(), {"--import", "cards.out", "target.qvr"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "quorva: 6 cards imported\n");
        EXPECT_EQ(readFile(scratch.path() + "/TARGET.QVR"), readFile(scratch.path() + "/SOURCE.QVR"));
        EXPECT_EQ(readFile(scratch.path() + "/TARGET.qvn"), readFile(scratch.path() + "/SOURCE.qvn"));
    }
}

TEST(ExchangeCommands, ImportAppendsAfterTheCardsAndNotesAndLeavesTheProgramsBackups) {
    ScratchDirectory scratch;
    const std::string dir = scratch.path() + "/cards";
    std::filesystem::create_directory(dir);
    const std::vector<Card> existing = {makeCard({{"Old One"}, {}, std::vector<std::string>{"old note 1"}}),
                                        makeCard({{"Old Two"}, {}, std::nullopt}),
                                        makeCard({{"Old Three"}, {}, std::vector<std::string>{"old note 2"}})};
    writeCardFile(dir + "/ADDRESS", existing);
    const std::string oldData = readFile(dir + "/ADDRESS.QVR");
    const std::string oldNotes = readFile(dir + "/ADDRESS.qvn");
    writeFile(scratch.path() + "/new.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:New Person\r\nEMAIL:new@example.org\r\nNOTE:a new note\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No Note\r\nEND:VCARD\r\n");
    // The import file is named from the current directory, the card file by its path.
    const Outcome outcome = run(scratch.path(), {"--import", "new.vcf", "cards/address"});
    // Of the two vCards, only "New Person" has a NOTE, so only one note block is added.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "quorva: 2 cards imported\n");

    const std::vector<Record> records = testkit::readDataFile(dir + "/ADDRESS.QVR");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(dataImage({records.begin(), records.begin() + 3}), oldData);
    EXPECT_EQ(testing::trimmedLine(records[3], 1), "New Person");
    // "Old One" and "Old Three" hold kFirstNoteLink and kFirstNoteLink + 1, since "Old Two" takes
    // no block. The new note comes next.
    EXPECT_EQ(records[3].noteLink(), kFirstNoteLink + 2);  // after the two notes already there
    EXPECT_EQ(records[4].noteLink(), kBlankNoteLink);
    const std::string notes = readFile(dir + "/ADDRESS.qvn");
    // Two old blocks plus the new one; the card with no NOTE adds none.
    ASSERT_EQ(notes.size(), 3u * kNoteBlockSize);
    EXPECT_EQ(notes.substr(0, oldNotes.size()), oldNotes);
    // The third block starts at 2 * kNoteBlockSize and holds the imported note text.
    EXPECT_NE(notes.substr(2 * kNoteBlockSize).find("a new note"), std::string::npos);
    // As the program leaves them after opening the file and saving it.
    EXPECT_EQ(readFile(dir + "/ADDRESS.$$L"), oldData);
    EXPECT_EQ(readFile(dir + "/ADDRESS.$$N"), oldNotes);
    // After a successful import neither the journal ($$J) nor the lock file ($$K) is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/ADDRESS.$$J"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/ADDRESS.$$K"));

    // And the query finds the new card through the same path.
    const Outcome query = run(scratch.path(), {"--query", "new", "cards/ADDRESS.QVR"});
    EXPECT_EQ(query.status, 0) << query.err;
    // The first line gives the count. Each found address then gets a line of address, name and a
    // third field, separated by tabs; that field is empty here.
    EXPECT_EQ(query.out, "1 address found\nnew@example.org\tNew Person\t\n");
}

std::string manyCardsVcard(int count, bool withNotes) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Person " + std::to_string(i) + "\r\n";
        if (withNotes) text += "NOTE:note " + std::to_string(i) + "\r\n";
        text += "END:VCARD\r\n";
    }
    return text;
}

TEST(ExchangeCommands, ANumberChangedInAnotherProgramArrivesWithTheImport) {
    ScratchDirectory scratch;
    writeCardFile(scratch.path() + "/SOURCE", {makeCard({{"Ann Smith", "Tel 555-0100"}, {"likes tea"}, std::nullopt})});
    const Outcome exported = run(scratch.path(), {"--export", "vcard", "SOURCE"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::string text = exported.out;
    const std::size_t tel = text.find("TEL:555-0100");
    ASSERT_NE(tel, std::string::npos) << text;
    // 12 is the length of "TEL:555-0100", so only the number changes and the rest of the exported
    // text stays as written.
    text.replace(tel, 12, "TEL:555-0222");
    writeFile(scratch.path() + "/changed.vcf", text);
    const Outcome imported = run(scratch.path(), {"--import", "changed.vcf", "TARGET"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::vector<Record> records = testkit::readDataFile(scratch.path() + "/TARGET.QVR");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(testing::trimmedLine(records[0], 1), "Ann Smith");
    // Both files are searched together, so the test holds wherever the number is put, on a card
    // line or in the note.
    const std::string data = readFile(scratch.path() + "/TARGET.QVR") + readFile(scratch.path() + "/TARGET.qvn");
    EXPECT_NE(data.find("555-0222"), std::string::npos);
    EXPECT_EQ(data.find("555-0100"), std::string::npos);
    EXPECT_NE(data.find("likes tea"), std::string::npos);
}

TEST(ExchangeCommands, RefusedImportsLeaveTheCardFileByteForByte) {
    struct Case {
        const char* name;
        int existingCards;
        int existingNotes;
        std::string input;
        bool locked;
        std::string message;
        // Written as the BASE.$$J file before the run only when it is not empty.
        std::string journal = {};  // BASE.$$J left beside the card file
    };
    // 999 cards plus 3 would pass the 1001-card limit, so only 2 fit. 245 notes plus 2 would pass
    // the 246-note limit, so only 1 fits. Each refusal names the option that would let an import
    // through.
    const std::vector<Case> cases = {
        {"past 1001 cards", 999, 0, manyCardsVcard(3, false), false,
         "quorva: in.vcf holds 3 cards but only 2 would fit: ADDRESS.QVR has 999 cards and 0 notes of at most 1001 and 246 (nothing imported)\n"
         "quorva: --first 2 takes the first 2\n"},
        {"past 246 notes", 245, 245, manyCardsVcard(2, true), false,
         "quorva: in.vcf holds 2 cards but only 1 would fit: ADDRESS.QVR has 245 cards and 245 notes of at most 1001 and 246 (nothing imported)\n"
         "quorva: --no-notes takes all 2, leaving out (and listing) the text that does not fit on a card; --first 1 takes the first 1\n"},
        {"open in a running program", 2, 1, manyCardsVcard(1, false), true,
         "quorva: ADDRESS.QVR is open in a running quorva; end it there first (nothing imported)\n"},
        {"not contacts", 2, 1, "just some text\n", false, "quorva: in.vcf:1:"},
        {"unterminated card", 2, 1, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half\r\n", false, "quorva: in.vcf:"},
        {"broken encoding", 2, 1, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\xC3\x28\r\nEND:VCARD\r\n", false, "quorva: in.vcf:3:"},
        {"a journal that would remove the card file", 2, 1, manyCardsVcard(1, false), false,
         "quorva: ADDRESS.QVR: ADDRESS.$$J is no journal this program may carry out; it is left as it is (nothing imported)\n",
         std::string("D\0ADDRESS.QVR\0E\0", 16)},
    };
    // Each case gets its own scratch directory, so no file from one case can reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        std::vector<Card> cards;
        // The first existingNotes cards each get a one-line note; the others get none.
        for (int i = 0; i < c.existingCards; ++i)
            cards.push_back(makeCard({{"Card " + std::to_string(i)}, {},
                                      i < c.existingNotes ? std::optional(std::vector<std::string>{"n"}) : std::nullopt}));
        writeCardFile(scratch.path() + "/ADDRESS", cards);
        writeFile(scratch.path() + "/in.vcf", c.input);
        if (!c.journal.empty()) writeFile(scratch.path() + "/ADDRESS.$$J", c.journal);
        // File names with their contents, so the comparison after the run catches a changed byte
        // as well as any new backup, journal or lock file.
        const auto before = filesIn(scratch.path());
        FileLock running;
        // In the locked case the lock on ADDRESS.$$K is held in `running` through the run and
        // released after it.
        if (c.locked) {
            ASSERT_FALSE(FileLock::acquire(scratch.path() + "/ADDRESS.$$K", running));
        }
        // No card file is named, so the import goes to ADDRESS, the name the messages show.
        const Outcome outcome = run(scratch.path(), {"--import", "in.vcf"});
        EXPECT_EQ(outcome.status, 1);
        // Only the start of each message is compared. Some go on with details from the parser
        // after the line number.
        EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message) << outcome.err;
        // Every refusal, whatever its cause, ends by saying nothing was imported.
        EXPECT_NE(outcome.err.find("nothing imported"), std::string::npos) << outcome.err;
        running.release();
        EXPECT_EQ(filesIn(scratch.path()), before);
    }
}

// 300 cards, each with a note, into an empty directory: the 246-note limit, not the 1001-card one,
// decides how many fit.
TEST(ExchangeCommands, ALargeImportSaysWhatWouldLetItInAndTakesWhatIsAsked) {
    ScratchDirectory scratch;
    writeFile(scratch.path() + "/in.vcf", manyCardsVcard(300, true));
    const auto before = filesIn(scratch.path());
    const std::string ways =
        "quorva: --no-notes takes all 300, leaving out (and listing) the text that does not fit on a card; "
        "--first 246 takes the first 246\n";
    Outcome outcome = run(scratch.path(), {"--import", "in.vcf"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quorva: in.vcf holds 300 cards but only 246 would fit: ADDRESS.QVR has 0 cards and 0 notes "
                           "of at most 1001 and 246 (nothing imported)\n" + ways);
    // All or nothing of what is asked.
    outcome = run(scratch.path(), {"--import", "in.vcf", "--first", "260"});
    // Asking for the first 260 still fails as a whole: 260 is over 246, and no part of it is
    // taken.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quorva: in.vcf: the first 260 of its 300 cards are asked for but only 246 would fit: "
                           "ADDRESS.QVR has 0 cards and 0 notes of at most 1001 and 246 (nothing imported)\n"
                           "quorva: --no-notes takes all 260, leaving out (and listing) the text that does not fit on a "
                           "card; --first 246 takes the first 246\n");
    // Neither refused run left a file behind, not even an empty card file.
    EXPECT_EQ(filesIn(scratch.path()), before);

    // The "--first=246" form is accepted as well as "--first 246". Exactly 246 cards and 246 note
    // blocks are written to FIRST.
    outcome = run(scratch.path(), {"--import", "in.vcf", "FIRST", "--first=246"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "quorva: 246 cards imported (the first 246 of 300)\n");
    EXPECT_EQ(testkit::readDataFile(scratch.path() + "/FIRST.QVR").size(), 246u);
    EXPECT_EQ(readFile(scratch.path() + "/FIRST.qvn").size(), 246u * kNoteBlockSize);

    // With --no-notes all 300 cards go in. Each note left out is listed with the line where its
    // card begins.
    outcome = run(scratch.path(), {"--import", "--no-notes", "in.vcf", "ALL"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("quorva: in.vcf:1: not kept: note 1\nquorva: in.vcf:6: not kept: note 2\n"))
        << outcome.err.substr(0, 200);
    EXPECT_NE(outcome.err.find("quorva: in.vcf:1496: not kept: note 300\n"), std::string::npos);
    EXPECT_TRUE(outcome.err.ends_with("quorva: 300 cards imported, 300 with text that did not fit the card left out\n"));
    const std::vector<Record> all = testkit::readDataFile(scratch.path() + "/ALL.QVR");
    ASSERT_EQ(all.size(), 300u);
    EXPECT_EQ(all[299].noteLink(), kBlankNoteLink);
    // The notes file may be missing or empty, but it must hold nothing.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/ALL.qvn") &&
                 !readFile(scratch.path() + "/ALL.qvn").empty());
}

// What "done" means for a new user: each program's export, imported into
// one card file, gives cards of the name, the company, the street and the
// city line; nothing is written as "?"; every e-mail address is found.
TEST(ExchangeCommands, EveryProgramsExportIsImportedAndEveryAddressFound) {
    ScratchDirectory scratch;
    // The locale is set to US English through LANG, with LC_ALL and LC_ADDRESS emptied so they
    // cannot override it.
    const std::vector<std::string> american = {"LC_ALL=", "LC_ADDRESS=", "LANG=en_US.UTF-8"};
    // Every export goes into the same default ADDRESS card file, each one appending after the
    // last, for 17 cards in all.
    for (const char* file : {"google.csv", "google-old.csv", "outlook.csv", "outlook-web.csv", "thunderbird.csv",
                             "linkedin.csv", "apple.vcf"}) {
        const Outcome outcome = run(scratch.path(), {"--import", std::string(QUORVA_CONTACTS) + "/" + file}, {}, american);
        ASSERT_EQ(outcome.status, 0) << file << ": " << outcome.err;
        EXPECT_EQ(outcome.err.find("written as ?"), std::string::npos) << outcome.err;
        // Only outlook.csv is read as Windows-1252, and it must say so. For the others the message
        // must not appear.
        EXPECT_EQ(outcome.err.find("is not UTF-8: read as Windows-1252") != std::string::npos,
                  std::string(file) == "outlook.csv")
            << outcome.err;
        if (std::string(file) == "google.csv") {
            EXPECT_EQ(outcome.err, "quorva: 4 cards imported (columns of Google Contacts), 1 with text moved into the note\n");
        }
    }
    const std::vector<Record> records = testkit::readDataFile(scratch.path() + "/ADDRESS.QVR");
    ASSERT_EQ(records.size(), 17u);
    // The first card, from google.csv, must hold the name, company, two street lines and city
    // line, in that order.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(testing::trimmedLine(records[0], n),
                  (std::vector<std::string>{"Dr. Margaret Anne Holloway", "Holloway & Partners", "1200 NW Naito Pkwy",
                                            "Suite 400", "Portland, OR 97209"})[static_cast<std::size_t>(n - 1)]);
    for (const char* address :
         {"m.holloway@hollowaypartners.com", "maggie.h@example.com", "lucia@edsol.es", "ivan@example.ru",
          "jose@mueller-soehne.ch", "juergen@baeckerei-weiss.de", "priya@example.co.uk", "d.okafor@example.com",
          "anna.kowalska@example.pl", "taro@example.jp", "oleg@example.com", "asa@nordicdesign.se"}) {
        const Outcome query = run(scratch.path(), {"--query", address});
        EXPECT_EQ(query.status, 0) << address;
        // The address must start a line and be followed by a tab. This rules out a match on the
        // address showing up only inside a name or the third field.
        EXPECT_NE(query.out.find(std::string("\n") + address + "\t"), std::string::npos) << address << ":\n" << query.out;
    }
}

TEST(ExchangeCommands, QueryAnswersForAMailClientAndFailsWhenNothingMatches) {
    ScratchDirectory scratch;
    writeCardFile(scratch.path() + "/PEOPLE", {makeCard({{"Ann Example", "Acme Ltd", "ann@acme.test"}, {"ann@home.test"}, std::nullopt}),
                                              makeCard({{"Bob Other", "bob@other.test"}, {}, std::nullopt}),
                                              makeCard({{"Cy Acme-less"}, {}, std::nullopt})});
    writeFile(scratch.path() + "/quorva.dfl", "PEOPLE");  // the default card file, as the program opens it
    const Outcome found = run(scratch.path(), {"--query", "acme"});
    EXPECT_EQ(found.status, 0) << found.err;
    // Ann's two addresses give two lines with the same name and second line. No line comes from
    // "Cy Acme-less", whose card holds no address.
    EXPECT_EQ(found.out,
              "2 addresses found\nann@acme.test\tAnn Example\tAcme Ltd\nann@home.test\tAnn Example\tAcme Ltd\n");
    const Outcome none = run(scratch.path(), {"--query", "nobody"});
    // Nothing matching gives status 1, the message on standard output and nothing on standard
    // error.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "No matching cards\n");
    EXPECT_EQ(none.err, "");
    // A query leaves no lock file beside the card file.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/PEOPLE.$$K"));
}

// Wrong command lines end with status 2 and missing files with status 1. Neither writes to
// standard output or changes a file.
TEST(ExchangeCommands, WrongCommandLinesAndMissingFilesAreToldApart) {
    ScratchDirectory scratch;
    writeCardFile(scratch.path() + "/ADDRESS", {makeCard({{"Someone"}, {}, std::nullopt})});
    const auto before = filesIn(scratch.path());
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--export"}, 2, "quorva: --export takes vcard or csv"},
        {{"--export", "ldif"}, 2, "quorva: --export: unknown format 'ldif'"},
        {{"--export", "vcard", "a-very-long-name"}, 2, "quorva: 'a-very-long-name' is not a card file name"},
        {{"--export", "vcard", "notes.qvn"}, 2, "quorva: 'notes.qvn' is not a card file name"},
        {{"--export", "csv", "MISSING"}, 1, "quorva: MISSING: no such card file"},
        {{"--query"}, 2, "quorva: --query takes a text"},
        {{"--import", "absent.vcf"}, 1, "quorva: absent.vcf: No such file or directory"},
        {{"--import", "x", "y", "z"}, 2, "quorva: --import takes a file"},
        {{"--import", "x", "--charset"}, 2, "quorva: --charset takes the name of a character set"},
        {{"--import", "x", "--charset=X-NO-SUCH"}, 2, "quorva: --charset: unknown character set 'X-NO-SUCH'"},
        {{"--import", "x", "--first", "0"}, 2, "quorva: --first takes a number of cards, 1 or more"},
        {{"--import", "x", "--notes"}, 2, "quorva: --import: unknown option '--notes'"},
    };
    for (const Case& c : cases) {
        // Traced by the last argument, which differs from case to case.
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = run(scratch.path(), c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message) << outcome.err;
    }
    EXPECT_EQ(filesIn(scratch.path()), before);
}

// A file name is shown in a message, never acted on: one given by another
// (a download, a mail attachment) could otherwise clear the screen, retitle
// the window or forge output through the escape sequences in it.
TEST(ExchangeCommands, FileNamesInMessagesReachTheTerminalAsEscapes) {
    ScratchDirectory scratch;
    writeFile(scratch.path() + "/\x1B[2J\x1B[H.vcf", "just some text\n");
    writeFile(scratch.path() + "/in.csv", "Name,Street\r\nAnn,1 Road\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // A name that does not exist, one that exists, and a card file name holding byte 0x9B. Each is
    // shown with its control bytes written as \x escapes in lower-case hex.
    const std::vector<Case> cases = {
        {{"--import", "evil\x1B]0;owned\x07.vcf"}, "quorva: evil\\x1b]0;owned\\x07.vcf: No such file or directory\n"},
        {{"--import", "\x1B[2J\x1B[H.vcf"}, "quorva: \\x1b[2J\\x1b[H.vcf:1:"},
        {{"--import", "in.csv", "\x9B" "31mA"}, "quorva: '\\x9b31mA' is not a card file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = run(scratch.path(), c.arguments);
        EXPECT_NE(outcome.status, 0);
        EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message) << outcome.err;
        // None of ESC, BEL or 0x9B reaches standard error in any case.
        EXPECT_EQ(outcome.err.find_first_of("\x1B\x07\x9B"), std::string::npos) << outcome.err;
    }
}

TEST(ExchangeCommands, ImportReadsStandardInput) {
    ScratchDirectory scratch;
    // "-" as the import file reads standard input; the CSV here gives one card.
    const Outcome outcome = run(scratch.path(), {"--import", "-"}, "Name,Street\r\nAnn,1 Road\r\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<Record> records = testkit::readDataFile(scratch.path() + "/ADDRESS.QVR");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(testing::trimmedLine(records[0], 1), "Ann");
}

// In a directory shared with another user, who has linked the notes file's
// name to the importing user's private file: nothing is read through the
// link, so nothing of it lands where the neighbour can read it.
TEST(ExchangeCommands, ImportReadsNoNotesThroughANeighboursLink) {
    if (!testkit::canActAsOtherUsers()) GTEST_SKIP() << "taking on another user's id needs root";
    ScratchDirectory scratch;
    ::chmod(scratch.path().c_str(), 0777);
    const std::string home = scratch.path() + "-home";
    std::filesystem::create_directory(home);
    ::chmod(home.c_str(), 0700);
    const std::string secret = "PRIVATE " + std::string(4000, 'k');
    writeFile(home + "/private", secret);
    ::chmod((home + "/private").c_str(), 0600);
    writeCardFile(scratch.path() + "/ADDRESS", {makeCard({{"Ann"}, {}, std::nullopt})});
    ::chmod((scratch.path() + "/ADDRESS.QVR").c_str(), 0644);
    ASSERT_TRUE(testkit::asUserDo(testkit::kNeighbour, [&] {
        if (::symlink((home + "/private").c_str(), "ADDRESS.qvn") != 0) throw 0;
    }));

    // The CSV has a Note column, so the import has a note to write, and it would be written
    // through the linked notes file name.
    const Outcome outcome = run(scratch.path(), {"--import", "-"}, "Name,Note\r\nBob,hello\r\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // As the neighbour, every file readable in the current directory is searched for "PRIVATE".
    // The names of any that hold it are collected, and none may.
    EXPECT_EQ(testkit::asUser(testkit::kNeighbour,
                              [] {
                                  std::string found;
                                  for (const auto& [name, content] : filesIn("."))
                                      if (content.find("PRIVATE") != std::string::npos) found += name + " ";
                                  return found;
                              }),
              "");
    // The card is still imported, giving 2 records. The link changes only where notes may come
    // from.
    EXPECT_EQ(testkit::readDataFile(scratch.path() + "/ADDRESS.QVR").size(), 2u);
    // The private file the link points to is left unchanged.
    EXPECT_EQ(readFile(home + "/private"), secret);
    std::filesystem::remove_all(home);
}

// A full card file both ways; the times go to the test log, not into an assertion.
TEST(ExchangeCommands, AFullCardFileExportsAndImportsQuickly) {
    ScratchDirectory scratch;
    std::vector<Card> cards;
    // Every fourth card, for i = 0, 4, ... 1000 (251 cards), is offered a full note. The i / 4 <
    // kNoteLimit check keeps only the first kNoteLimit of them.
    for (int i = 0; i < 1001; ++i)
        cards.push_back(makeCard({{"Person " + std::to_string(i), "Street " + std::to_string(i), "City",
                                   "p" + std::to_string(i) + "@example.com", "555-" + std::to_string(1000 + i)},
                                  {"memo"},
                                  i % 4 == 0 && i / 4 < kNoteLimit ? std::optional(fullNote()) : std::nullopt}));
    writeCardFile(scratch.path() + "/FULL", cards);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const Outcome exported = run(scratch.path(), {"--export", "vcard", "FULL"});
    const auto middle = Clock::now();
    ASSERT_EQ(exported.status, 0) << exported.err;
    writeFile(scratch.path() + "/full.vcf", exported.out);
    const Outcome imported = run(scratch.path(), {"--import", "full.vcf", "COPY"});
    const auto end = Clock::now();
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The round trip through vCard must rebuild both files of a full card file byte for byte.
    EXPECT_EQ(readFile(scratch.path() + "/COPY.QVR"), readFile(scratch.path() + "/FULL.QVR"));
    EXPECT_EQ(readFile(scratch.path() + "/COPY.qvn"), readFile(scratch.path() + "/FULL.qvn"));
    // Converts a clock difference to whole milliseconds.
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("1001 cards: export %lld ms, import %lld ms\n", static_cast<long long>(ms(middle - start)),
                static_cast<long long>(ms(end - middle)));
    // RecordProperty puts both times into the test's result output beside the printed line.
    RecordProperty("export_ms", static_cast<int>(ms(middle - start)));
    RecordProperty("import_ms", static_cast<int>(ms(end - middle)));
}

}  // namespace
}  // namespace quorva::exchange
