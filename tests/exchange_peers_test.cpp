// Other address books read what we write, and we read what they write:
// Python's vobject and abook, run as programs on files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/import_contacts.h"
#include "exchange/vcard_writer.h"
#include "exchange_support.h"

namespace quorva::exchange {
namespace {

using testing::CardText;
using testing::makeCard;
using testing::makeCardFile;
using testing::trimmedLine;
using testing::trimmedMemo;

// Makes a fresh directory under gtest's temporary directory and deletes it, with everything the
// test wrote into it, when the object goes out of scope; file() builds every path a test reads or
// writes inside it.
class ScratchDirectory {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer from
    // pattern.data(); the directory name it returns is copied into path_.
    ScratchDirectory() {
        std::string pattern = ::testing::TempDir() + "exchange_peers_XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    // The removal goes through the shell, so the path is single-quoted to keep it one word.
    ~ScratchDirectory() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Written in binary so the CRLF line ends of an export reach the other program byte for byte, with
// no newline translation.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the whole file in binary, so the line ends a program wrote are compared exactly as
// written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True only when the probe command exits with status 0; its output is discarded so a missing
// program only leads to a skipped test.
bool haveProgram(const std::string& check) { return std::system((check + " >/dev/null 2>&1").c_str()) == 0; }

// Debian's Python, whose vobject the package installs (not whatever python3 is first on PATH).
// Runs `command` in `directory` with HOME there too (abook keeps its files in HOME).
int run(const ScratchDirectory& directory, const std::string& command) {
    // The command runs only if the cd succeeds, so relative names such as cards.vcf resolve inside
    // the scratch directory; callers expect the shell status 0.
    return std::system(("cd '" + directory.path() + "' && HOME='" + directory.path() + "' " + command).c_str());
}

// Built once and shared by the vobject and abook tests, so both programs read the same export;
// card text is in the record's single-byte encoding, and the expectations show it as UTF-8 once
// exported.
const std::vector<Card>& exportedCards() {
    static const std::vector<Card> cards = {
        makeCard({{"Jos\x82 M\x81ller", "Bahnhofstra\xE1" "e 5", "8001 Z\x81rich", "Cell 079 123 45 67"},
                  {"H 044 123 45 67", "jose@example.ch"},
                  std::vector<std::string>{"Likes \xC9\xCD\xBB boxes; and, commas \\ too", "  second line"}}),
        makeCard({{"Smith, Dr. Anna", "Acme Corp.", "12 Main St", "Springfield, IL 62704", "Tel (555) 010-9999"},
                  {},
                  std::nullopt}),
        makeCard({{std::string(35, 'L')}, {}, std::nullopt}),
    };
    return cards;
}

// Prints one line per value; newlines in a note become '|' so each note stays on one dump line,
// and N is printed as family/given/prefix.
const char* kVobjectDump = R"(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    print('FN=' + card.fn.value)
    for tel in card.contents.get('tel', []): print('TEL=' + tel.value)
    for email in card.contents.get('email', []): print('EMAIL=' + email.value)
    for note in card.contents.get('note', []): print('NOTE=' + note.value.replace('\n', '|'))
    print('N=' + str(card.n.value.family) + '/' + str(card.n.value.given) + '/' + str(card.n.value.prefix))
)";

TEST(ExchangePeers, VobjectReadsEveryExportedCard) {
    if (!haveProgram("/usr/bin/python3 -c 'import vobject'")) GTEST_SKIP() << "python3-vobject is not installed";
    ScratchDirectory directory;
    const auto file = makeCardFile(exportedCards());
    writeFile(directory.file("cards.vcf"), exportVcard(file.records, file.lookup()));
    writeFile(directory.file("dump.py"), kVobjectDump);
    ASSERT_EQ(run(directory, "/usr/bin/python3 dump.py cards.vcf > dump.txt"), 0);
    // Traced expectations: card one's memo lines come before its note in NOTE, with an empty line
    // between them; the "Cell" and "H" labels leave the TEL values; the 35-letter name has no
    // space, so it becomes only the family name and N ends in two empty parts.
    EXPECT_EQ(readFile(directory.file("dump.txt")),
              "FN=Jos\u00e9 M\u00fcller\n"
              "TEL=079 123 45 67\n"
              "TEL=044 123 45 67\n"
              "EMAIL=jose@example.ch\n"
              "NOTE=H 044 123 45 67|jose@example.ch||Likes \u2554\u2550\u2557 boxes; and, commas \\ too|  second line\n"
              "N=M\u00fcller/Jos\u00e9/\n"
              "FN=Smith, Dr. Anna\n"
              "TEL=(555) 010-9999\n"
              "N=Smith/Anna/Dr.\n"
              "FN=" + std::string(35, 'L') + "\n"
              "N=" + std::string(35, 'L') + "//\n");
}

TEST(ExchangePeers, AbookConvertsOurExportWithNamesAndPhones) {
    if (!haveProgram("command -v abook")) GTEST_SKIP() << "abook is not installed";
    ScratchDirectory directory;
    const auto file = makeCardFile(exportedCards());
    writeFile(directory.file("cards.vcf"), exportVcard(file.records, file.lookup()));
    // abook reads our vCard file and writes its own book format to out.
    ASSERT_EQ(run(directory, "abook --convert --informat vcard --infile cards.vcf --outformat abook --outfile out"), 0);
    // abook keeps vCard escapes as written (\, stays \,): undone here, it is the name all the same.
    std::string converted;
    // No expected line holds a backslash, so dropping every one removes abook's kept escapes
    // without losing anything checked.
    for (char ch : readFile(directory.file("out")))
        if (ch != '\\') converted.push_back(ch);
    // The "Cell" line lands in abook's mobile field and the "H" memo in phone; "Springfield, IL
    // 62704" is split into city and zip.
    for (const char* expected :
         {"name=Jos\u00e9 M\u00fcller\n", "mobile=079 123 45 67\n", "phone=044 123 45 67\n", "email=jose@example.ch\n",
          "name=Smith, Dr. Anna\n", "phone=(555) 010-9999\n", "city=Springfield\n", "zip=62704\n",
          "name=LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\n"})
        EXPECT_NE(converted.find(expected), std::string::npos) << expected << " missing in\n" << converted;
}

TEST(ExchangePeers, CardsThatAbookWritesAreImported) {
    if (!haveProgram("command -v abook")) GTEST_SKIP() << "abook is not installed";
    ScratchDirectory directory;
    // The book has two comma-separated addresses in one email field and both a phone and a mobile,
    // so the test can check where each one lands.
    writeFile(directory.file("book"),
              "[format]\nprogram=abook\nversion=0.6.1\n\n[0]\nname=J\u00fcrgen Smith\nemail=j@x.org,k@y.org\n"
              "address=1 Road\ncity=Town\nstate=ST\nzip=12345\ncountry=UK\nphone=111 2222\nmobile=333 4444\n"
              "notes=some note\n");
    ASSERT_EQ(run(directory, "abook --convert --informat abook --infile book --outformat vcard --outfile out.vcf"), 0);
    const ImportResult result = importContacts(readFile(directory.file("out.vcf")));
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
    ASSERT_EQ(result.cards.size(), 1u);
    const Card& card = result.cards[0].card;
    // The UTF-8 ü comes back as the record's single-byte code.
    EXPECT_EQ(trimmedLine(card.record, 1), "J\x81rgen Smith");
    EXPECT_EQ(trimmedLine(card.record, 2), "1 Road");
    EXPECT_EQ(trimmedLine(card.record, 3), "Town, ST 12345");
    EXPECT_EQ(trimmedLine(card.record, 4), "UK");
    EXPECT_EQ(trimmedLine(card.record, 5), "Home 111 2222");
    EXPECT_EQ(trimmedMemo(card.record, 1), "Cell 333 4444");
    EXPECT_EQ(trimmedMemo(card.record, 2), "j@x.org");
    EXPECT_EQ(trimmedMemo(card.record, 3), "k@y.org");
    ASSERT_TRUE(card.note);
    EXPECT_EQ(std::string(trimRight((*card.note)[0])), "some note");
}

// Writes a card with a letter that has no single-byte form, a semicolon in ORG, a work phone and a
// long note with a backslash; newline='' makes Python write the serializer's line ends unchanged.
const char* kVobjectWrite = R"(
import vobject
card = vobject.vCard()
card.add('fn').value = 'Ren\u00e9e \u0141ukasiewicz'
card.add('n').value = vobject.vcard.Name(family='\u0141ukasiewicz', given='Ren\u00e9e')
card.add('org').value = ['Sp\u00f3\u0142ka; z o.o.']
tel = card.add('tel'); tel.value = '+48 22 123 45 67'; tel.type_param = 'WORK'
card.add('email').value = 'renee@example.pl'
adr = card.add('adr')
adr.value = vobject.vcard.Address(street='ul. D\u0142uga 5', city='Warszawa', code='00-001', country='Poland')
card.add('note').value = 'A long note, ' * 12 + 'and a backslash \\ at the end'
open('card.vcf', 'w', encoding='utf-8', newline='').write(card.serialize())
)";

TEST(ExchangePeers, CardsThatVobjectWritesAreImported) {
    if (!haveProgram("/usr/bin/python3 -c 'import vobject'")) GTEST_SKIP() << "python3-vobject is not installed";
    ScratchDirectory directory;
    writeFile(directory.file("write.py"), kVobjectWrite);
    ASSERT_EQ(run(directory, "/usr/bin/python3 write.py"), 0);
    const ImportResult result = importContacts(readFile(directory.file("card.vcf")));
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
    ASSERT_EQ(result.cards.size(), 1u);
    const Card& card = result.cards[0].card;
    // Ł has no single-byte code and becomes a plain L, while é keeps its single-byte form.
    EXPECT_EQ(trimmedLine(card.record, 1), "Ren\x82" "e Lukasiewicz");
    EXPECT_EQ(trimmedLine(card.record, 2), "Sp\xA2lka; z o.o.");
    EXPECT_EQ(trimmedLine(card.record, 3), "ul. Dluga 5");
    // The postal code comes before the city on the line the address fills.
    EXPECT_EQ(trimmedLine(card.record, 4), "00-001 Warszawa");
    EXPECT_EQ(trimmedLine(card.record, 5), "Poland");
    EXPECT_EQ(trimmedMemo(card.record, 1), "+48 22 123 45 67");
    EXPECT_EQ(trimmedMemo(card.record, 2), "renee@example.pl");
    ASSERT_TRUE(card.note);
    std::string note;
    // The long note is wrapped over several note lines, so the lines are trimmed and joined with
    // spaces; comparing the joined text checks the words wherever the wrap fell.
    for (const std::string& line : *card.note) note += std::string(trimRight(line)) + " ";
    std::string expected;
    for (int i = 0; i < 12; ++i) expected += "A long note, ";
    EXPECT_EQ(std::string(trimRight(note)), expected + "and a backslash \\ at the end");
}

}  // namespace
}  // namespace quorva::exchange
