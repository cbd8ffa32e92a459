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
#include "testkit.h"

namespace quorva::exchange {
namespace {

using testing::makeCard;
using testkit::readFile;
using testkit::ScratchDirectory;
using testkit::writeFile;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in `directory` with `input` on standard input; output and
// errors go through files, so a long export cannot fill a pipe.
Outcome run(const std::string& directory, const std::vector<std::string>& arguments, const std::string& input = {}) {
    const std::string base = directory + "/.run-";
    writeFile(base + "in", input);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        const int in = open((base + "in").c_str(), O_RDONLY);
        const int out = open((base + "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((base + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(QUORVA_PROGRAM)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(QUORVA_PROGRAM, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(base + "out"), readFile(base + "err")};
    for (const char* name : {"in", "out", "err"}) std::filesystem::remove(base + name);
    return outcome;
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> filesIn(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

std::string dataImage(const std::vector<Record>& records) {
    std::string image;
    for (const Record& record : records) image.append(record.bytes.data(), kRecordSize);
    return image;
}

std::string notesImage(const std::vector<NoteText>& notes) {
    std::string image;
    for (const NoteText& note : notes) {
        NoteLines lines;
        for (int i = 0; i < kNoteLineCount; ++i) lines[static_cast<std::size_t>(i) + 1] = note[static_cast<std::size_t>(i)];
        image += encodeNoteBlock(lines);
    }
    return image;
}

// Writes BASE.QVR and, when any card has a note, BASE.qvn with the notes in card order.
void writeCardFile(const std::string& path, const std::vector<Card>& cards) {
    const LinkedCards linked = linkNotes(cards, 0);
    writeFile(path + ".QVR", dataImage(linked.records));
    if (!linked.notes.empty()) writeFile(path + ".qvn", notesImage(linked.notes));
}

std::vector<std::string> fullNote() {
    std::vector<std::string> lines;
    for (int i = 0; i < kNoteLineCount; ++i) lines.push_back(std::string(kNoteLineWidth - 1, static_cast<char>('a' + i)) + ",");
    return lines;
}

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

TEST(ExchangeCommands, ExportThenImportIntoAnEmptyFileGivesTheSameBytes) {
    ScratchDirectory scratch;
    writeCardFile(scratch.path() + "/SOURCE", awkwardCards());
    for (const char* format : {"vcard", "csv"}) {
        SCOPED_TRACE(format);
        const Outcome exported = run(scratch.path(), {"--export", format, "SOURCE"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        writeFile(scratch.path() + "/cards.out", exported.out);
        std::filesystem::remove(scratch.path() + "/TARGET.QVR");
        std::filesystem::remove(scratch.path() + "/TARGET.qvn");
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
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "quorva: 2 cards imported\n");

    const std::vector<Record> records = testkit::readDataFile(dir + "/ADDRESS.QVR");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(dataImage({records.begin(), records.begin() + 3}), oldData);
    EXPECT_EQ(testing::trimmedLine(records[3], 1), "New Person");
    EXPECT_EQ(records[3].noteLink(), kFirstNoteLink + 2);  // after the two notes already there
    EXPECT_EQ(records[4].noteLink(), kBlankNoteLink);
    const std::string notes = readFile(dir + "/ADDRESS.qvn");
    ASSERT_EQ(notes.size(), 3u * kNoteBlockSize);
    EXPECT_EQ(notes.substr(0, oldNotes.size()), oldNotes);
    EXPECT_NE(notes.substr(2 * kNoteBlockSize).find("a new note"), std::string::npos);
    // As the program leaves them after opening the file and saving it.
    EXPECT_EQ(readFile(dir + "/ADDRESS.$$L"), oldData);
    EXPECT_EQ(readFile(dir + "/ADDRESS.$$N"), oldNotes);
    EXPECT_FALSE(std::filesystem::exists(dir + "/ADDRESS.$$J"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/ADDRESS.$$K"));

    // And the query finds the new card through the same path.
    const Outcome query = run(scratch.path(), {"--query", "new", "cards/ADDRESS.QVR"});
    EXPECT_EQ(query.status, 0) << query.err;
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

TEST(ExchangeCommands, RefusedImportsLeaveTheCardFileByteForByte) {
    struct Case {
        const char* name;
        int existingCards;
        int existingNotes;
        std::string input;
        bool locked;
        std::string message;
        std::string journal = {};  // BASE.$$J left beside the card file
    };
    const std::vector<Case> cases = {
        {"past 1001 cards", 999, 0, manyCardsVcard(3, false), false,
         "quorva: in.vcf holds 3 cards but only 2 would fit: ADDRESS.QVR has 999 cards and 0 notes of at most 1001 and 246 (nothing imported)\n"},
        {"past 246 notes", 245, 245, manyCardsVcard(2, true), false,
         "quorva: in.vcf holds 2 cards but only 1 would fit: ADDRESS.QVR has 245 cards and 245 notes of at most 1001 and 246 (nothing imported)\n"},
        {"open in a running program", 2, 1, manyCardsVcard(1, false), true,
         "quorva: ADDRESS.QVR is open in a running quorva; end it there first (nothing imported)\n"},
        {"not contacts", 2, 1, "just some text\n", false, "quorva: in.vcf:1:"},
        {"unterminated card", 2, 1, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half\r\n", false, "quorva: in.vcf:"},
        {"broken encoding", 2, 1, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\xC3\x28\r\nEND:VCARD\r\n", false, "quorva: in.vcf:3:"},
        {"a journal that would remove the card file", 2, 1, manyCardsVcard(1, false), false,
         "quorva: ADDRESS.QVR: ADDRESS.$$J is no journal this program may carry out; it is left as it is (nothing imported)\n",
         std::string("D\0ADDRESS.QVR\0E\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        std::vector<Card> cards;
        for (int i = 0; i < c.existingCards; ++i)
            cards.push_back(makeCard({{"Card " + std::to_string(i)}, {},
                                      i < c.existingNotes ? std::optional(std::vector<std::string>{"n"}) : std::nullopt}));
        writeCardFile(scratch.path() + "/ADDRESS", cards);
        writeFile(scratch.path() + "/in.vcf", c.input);
        if (!c.journal.empty()) writeFile(scratch.path() + "/ADDRESS.$$J", c.journal);
        const auto before = filesIn(scratch.path());
        FileLock running;
        if (c.locked) {
            ASSERT_FALSE(FileLock::acquire(scratch.path() + "/ADDRESS.$$K", running));
        }
        const Outcome outcome = run(scratch.path(), {"--import", "in.vcf"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message) << outcome.err;
        EXPECT_NE(outcome.err.find("nothing imported"), std::string::npos) << outcome.err;
        running.release();
        EXPECT_EQ(filesIn(scratch.path()), before);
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
    EXPECT_EQ(found.out,
              "2 addresses found\nann@acme.test\tAnn Example\tAcme Ltd\nann@home.test\tAnn Example\tAcme Ltd\n");
    const Outcome none = run(scratch.path(), {"--query", "nobody"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "No matching cards\n");
    EXPECT_EQ(none.err, "");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/PEOPLE.$$K"));
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = run(scratch.path(), c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message) << outcome.err;
    }
    EXPECT_EQ(filesIn(scratch.path()), before);
}

TEST(ExchangeCommands, ImportReadsStandardInput) {
    ScratchDirectory scratch;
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

    const Outcome outcome = run(scratch.path(), {"--import", "-"}, "Name,Note\r\nBob,hello\r\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(testkit::asUser(testkit::kNeighbour,
                              [] {
                                  std::string found;
                                  for (const auto& [name, content] : filesIn("."))
                                      if (content.find("PRIVATE") != std::string::npos) found += name + " ";
                                  return found;
                              }),
              "");
    EXPECT_EQ(testkit::readDataFile(scratch.path() + "/ADDRESS.QVR").size(), 2u);
    EXPECT_EQ(readFile(home + "/private"), secret);
    std::filesystem::remove_all(home);
}

// A full card file both ways; the times go to the test log, not into an assertion.
TEST(ExchangeCommands, AFullCardFileExportsAndImportsQuickly) {
    ScratchDirectory scratch;
    std::vector<Card> cards;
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
    EXPECT_EQ(readFile(scratch.path() + "/COPY.QVR"), readFile(scratch.path() + "/FULL.QVR"));
    EXPECT_EQ(readFile(scratch.path() + "/COPY.qvn"), readFile(scratch.path() + "/FULL.qvn"));
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("1001 cards: export %lld ms, import %lld ms\n", static_cast<long long>(ms(middle - start)),
                static_cast<long long>(ms(end - middle)));
    RecordProperty("export_ms", static_cast<int>(ms(middle - start)));
    RecordProperty("import_ms", static_cast<int>(ms(end - middle)));
}

}  // namespace
}  // namespace quorva::exchange
