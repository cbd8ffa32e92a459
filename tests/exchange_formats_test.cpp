// The details of what is written (folding, names, lines read as phones and
// addresses), foreign CSV, and the mail client query.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv.h"
#include "exchange/import_contacts.h"
#include "exchange/mail_query.h"
#include "exchange/name_parts.h"
#include "exchange/vcard_writer.h"
#include "exchange_support.h"

namespace quorva::exchange {
namespace {

using testing::makeCard;
using testing::trimmedLine;
using testing::trimmedMemo;

std::vector<std::string> physicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CRLF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(VcardWrite, LinesAreFoldedAt75OctetsBetweenCharacters) {
    // Box drawing is three octets in UTF-8: a fold at 75 octets would split one.
    const Card card = makeCard({{std::string(35, '\xCD'), std::string(35, '\xC4')}, {}, std::nullopt});
    const std::string text = vcardOf(card);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    std::string unfolded;
    for (const std::string& line : physicalLines(text)) {
        EXPECT_LE(line.size(), 75u) << line;
        ASSERT_FALSE(line.empty());
        const auto first = static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]);
        EXPECT_NE(first & 0xC0, 0x80) << "a fold inside a character: " << line;
        unfolded += line[0] == ' ' ? line.substr(1) : "\n" + line;
    }
    std::string box;
    for (int i = 0; i < 35; ++i) box += "\u2550";
    EXPECT_NE(unfolded.find("\nFN:" + box + "\n"), std::string::npos);
}

TEST(VcardWrite, CardLinesBecomeTheirProperties) {
    const Card card = makeCard({{"  ", "Dr. Ann Lee", "Acme; Sales", "1 Elm St", "Boston, MA 02101"},
                                {"Fax 617-555-0100", "ann@acme.com", "www.acme.com", "USA"},
                                std::nullopt});
    const std::string text = vcardOf(card);
    for (const char* expected : {"\r\nFN:Dr. Ann Lee\r\n", "\r\nN:Lee;Ann;;Dr.;\r\n", "\r\nTEL;TYPE=fax:617-555-0100\r\n",
                                 "\r\nEMAIL:ann@acme.com\r\n", "\r\nURL:http://www.acme.com\r\n",
                                 "\r\nADR:;;Acme\\; Sales\\n1 Elm St;Boston;MA;02101;\r\n",
                                 "\r\nNOTE:Fax 617-555-0100\\nann@acme.com\\nwww.acme.com\\nUSA\r\n",
                                 "\r\nX-QUORVA-LINE3:Acme\\; Sales\r\n", "\r\nX-QUORVA-MEMO4:USA\r\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing in\n" << text;
    EXPECT_TRUE(text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_TRUE(text.ends_with("END:VCARD\r\n"));
}

TEST(VcardWrite, NamesSplitIntoTheirParts) {
    struct Case {
        const char* name;
        NameParts parts;
    };
    const std::vector<Case> table = {
        {"John Smith", {"Smith", "John", "", "", ""}},
        {"Smith, John", {"Smith", "John", "", "", ""}},
        {"Smith, Dr. John Q.", {"Smith", "John", "Q.", "Dr.", ""}},
        {"Dr. Mary Ann van Dyke Jr.", {"Dyke", "Mary", "Ann van", "Dr.", "Jr."}},
        {"Prof Dr Otto Hahn PhD", {"Hahn", "Otto", "", "Prof Dr", "PhD"}},
        {"Acme", {"Acme", "", "", "", ""}},
        {"Dr.", {"Dr.", "", "", "", ""}},
        {"   ", {"", "", "", "", ""}},
    };
    for (const Case& c : table) EXPECT_EQ(splitName(c.name), c.parts) << c.name;
}

TEST(CsvRead, TablesMadeByHandAreReadByTheirColumnNamesOrOrder) {
    // Names people give columns: read by meaning, in any order; a mobile
    // first on the lines left, the other phone and the e-mail on the memos;
    // notes into the note.
    ImportResult result = importContacts(
        "\xEF\xBB\xBFName,Street,City,Phone,Country,Mobile,,Post Code,Notes,E-mail Address\r\n"
        "\"Smith, Jo\",\"1 \"\"Big\"\" Rd\",Leeds,0113 496 0000,UK,07700 900000,,LS1 1AA,\"two\nlines\",jo@example.co.uk\r\n");
    ASSERT_FALSE(result.error) << result.error->message;
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(result.source, "");
    const Card& card = result.cards[0].card;
    EXPECT_EQ(trimmedLine(card.record, 1), "Smith, Jo");
    EXPECT_EQ(trimmedLine(card.record, 2), "1 \"Big\" Rd");
    EXPECT_EQ(trimmedLine(card.record, 3), "Leeds LS1 1AA");
    EXPECT_EQ(trimmedLine(card.record, 4), "UK");
    EXPECT_EQ(trimmedLine(card.record, 5), "Mobile 07700 900000");
    EXPECT_EQ(trimmedMemo(card.record, 1), "0113 496 0000");
    EXPECT_EQ(trimmedMemo(card.record, 2), "jo@example.co.uk");
    ASSERT_TRUE(card.note);
    EXPECT_EQ(std::string(trimRight((*card.note)[0])), "two");
    EXPECT_EQ(std::string(trimRight((*card.note)[1])), "lines");

    // Words over data are a header even when no name is known, numbered
    // ones too ("Telefon 2"); with no name column the columns keep their order
    // and name what goes into the note.
    result = importContacts("Vorname,Nachname,Telefon 2,Notiz,,,,,,,Geburtstag\n"
                            "Ann,Smith,030 1234567,,,,,,,,1980-02-03\n");
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(trimmedLine(result.cards[0].card.record, 1), "Ann");
    EXPECT_EQ(trimmedLine(result.cards[0].card.record, 3), "030 1234567");
    EXPECT_EQ(std::string(trimRight((*result.cards[0].card.note)[0])), "Geburtstag: 1980-02-03");

    // Without a header every row is a card; a field too long for its line goes to the note.
    result = importContacts("Ann,\xC3\x98stergade 1\nBen," + std::string(40, 'b') + "\n");
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.cards.size(), 2u);
    EXPECT_EQ(trimmedLine(result.cards[0].card.record, 2), "Ostergade 1");
    EXPECT_EQ(trimmedLine(result.cards[1].card.record, 2), "");
    EXPECT_EQ(std::string(trimRight((*result.cards[1].card.note)[0])), "Column 2: " + std::string(40, 'b'));
}

TEST(CsvRead, LineNumbersCountTheLineBreaksInsideQuotes) {
    // Rows begin on lines 1, 3 and 5: a quoted field spans lines 1-2, line 4 is blank.
    const CsvTable table = parseCsv("a,\"two\nlines\"\r\nb,c\r\n\r\nd\r\n");
    ASSERT_FALSE(table.error);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].line, 1);
    EXPECT_EQ(table.rows[1].line, 3);
    EXPECT_EQ(table.rows[2].line, 5);
    // A field left open after one is reported on the line it opens on.
    const CsvTable broken = parseCsv("\"x\ny\"\nb,\"open\n");
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->line, 3);
}

TEST(CsvWrite, FieldsAreQuotedWhereNeeded) {
    const Card card = makeCard({{"Plain", "a,b", "say \"hi\"", "  x"}, {}, std::vector<std::string>{"n1", "n2"}});
    const auto file = testing::makeCardFile({card});
    EXPECT_EQ(exportCsv(file.records, file.lookup()),
              "Line 1,Line 2,Line 3,Line 4,Line 5,Memo 1,Memo 2,Memo 3,Memo 4,Note\r\n"
              "Plain,\"a,b\",\"say \"\"hi\"\"\",  x,,,,,,\"n1\nn2\"\r\n");
}

TEST(MailQuery, EveryAddressOfMatchingCardsWithNameAndNextLine) {
    const auto file = testing::makeCardFile({
        makeCard({{"John SMITH", "Acme", "john@acme.com"}, {"js@home.net"}, std::nullopt}),
        makeCard({{"Mary Jones", "smithfield farm", "Tel 555-0100-12"}, {}, std::nullopt}),
        makeCard({{"Only Memo"}, {"smith@memo.org"}, std::nullopt}),
        makeCard({{"Ren\x82 Smithers", "E-mail: rene@x.fr"}, {}, std::nullopt}),
        // Addresses a long import moved into the note count as the card's own.
        makeCard({{"Soren Kierkeg\x86rd", "Nytorv 2"},
                  {"soren@example.dk"},
                  std::vector<std::string>{"Email (Work): s.kierkegaard@university.example.dk",
                                           "Also: old@example.dk, soren@EXAMPLE.dk."}}),
    });
    Cp437Transliterator converter;
    auto answer = [&](std::string_view text) { return formatMailQuery(queryMail(file.records, file.lookup(), text, converter)); };
    EXPECT_EQ(answer("smith  "),
              "4 addresses found\n"
              "john@acme.com\tJohn SMITH\tAcme\n"
              "js@home.net\tJohn SMITH\tAcme\n"
              "smith@memo.org\tOnly Memo\t\n"
              "rene@x.fr\tRen\u00e9 Smithers\t\n");
    // Case and accents aside, either way; every address of the card once.
    const std::string kierkegaard = "3 addresses found\n"
                                    "soren@example.dk\tSoren Kierkeg\u00e5rd\tNytorv 2\n"
                                    "s.kierkegaard@university.example.dk\tSoren Kierkeg\u00e5rd\tNytorv 2\n"
                                    "old@example.dk\tSoren Kierkeg\u00e5rd\tNytorv 2\n";
    for (const char* text : {"kierkegard", "KIERKEG\u00c5RD", "Kierkeg\u00e5rd", "university", "old@ex"})
        EXPECT_EQ(answer(text), kierkegaard) << text;
    EXPECT_EQ(answer("nobody"), "No matching cards\n");
    EXPECT_TRUE(queryMail(file.records, file.lookup(), "   ", converter).empty());
}

}  // namespace
}  // namespace quorva::exchange
