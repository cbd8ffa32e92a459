// Contacts as other programs export them (Google Contacts, Outlook on the
// desktop and on the web, Thunderbird, LinkedIn, Apple's Contacts), laid out
// as a person addresses an envelope; their character sets; addresses by
// country.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/card_layout.h"
#include "exchange/import_contacts.h"
#include "exchange/input_text.h"
#include "exchange/text_codec.h"
#include "exchange_support.h"

namespace quorva::exchange {
namespace {

using testing::trimmedLine;
using testing::trimmedMemo;

// Opens the fixture in binary mode so that no newline translation changes the bytes before the
// importer inspects them for byte order marks and character sets.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUORVA_CONTACTS) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    // Streaming the file's buffer copies every byte in one step, zero bytes included, which the
    // UTF-16 fixture contains.
    bytes << in.rdbuf();
    return bytes.str();
}

// A card as UTF-8 lines: its lines 1 to 5 up to the last that is not
// blank, its memos ("| ") and the lines of its note that are not blank ("> ").
std::vector<std::string> described(const Card& card) {
    // trimmedLine gives one record line with its padding removed, and converting from code page
    // 437 lets each expected table be written as UTF-8.
    std::vector<std::string> out;
    // Every line from 1 to kRecordLines is pushed, blank ones included, and the next loop drops
    // only trailing blanks, so a blank line between filled ones still shows in an expectation.
    for (int n = 1; n <= kRecordLines; ++n) out.push_back(cp437ToUtf8(trimmedLine(card.record, n)));
    while (!out.empty() && out.back().empty()) out.pop_back();
    // Memos are treated differently: a blank memo is skipped wherever it falls, so an empty memo 1
    // and a filled memo 2 give a single "| " line.
    for (int m = 1; m <= kMemoLines; ++m)
        if (const std::string memo = trimmedMemo(card.record, m); !memo.empty()) out.push_back("| " + cp437ToUtf8(memo));
    // A card without a note adds nothing. A note line is tested for blankness after a full trim
    // but kept with only its right side trimmed, so the indentation of a continuation line would
    // still be compared.
    if (card.note)
        for (const std::string& line : *card.note)
            if (!trim(line).empty()) out.push_back("> " + cp437ToUtf8(trimRight(line)));
    return out;
}

// One fixture file, the source name the importer must report for it, and the cards it must yield,
// in order.
struct Export {
    // A file name relative to the QUORVA_CONTACTS directory that fixture() reads from.
    const char* file;
    // An empty string, as for apple.vcf, means the importer is expected to name no source.
    std::string source;  // the program its header shows
    // Each inner vector is one card exactly as described() renders it.
    std::vector<std::vector<std::string>> cards;
};

// Each export read as a user in the United States reads it: that country is
// left off the envelope.
const std::vector<Export>& exports() {
    // The function-local static is built once, on the first call, and every later call returns the
    // same table by reference. The home-country rule shows in the expectations: Daniel Okafor's
    // New York address has no country line, while the German, Greek and British addresses keep
    // theirs.
    static const std::vector<Export> table = {
        {"google.csv", "Google Contacts",
         {{"Dr. Margaret Anne Holloway", "Holloway & Partners", "1200 NW Naito Pkwy", "Suite 400", "Portland, OR 97209",
           "| +1 503-555-0147", "| Work +1 503-555-0100", "| maggie.h@example.com",
           "> Address (Home): 2231 SE Oak St, Portland, OR 97214, US",
           "> Email (Work): m.holloway@hollowaypartners.com", "> Web (Work): https://hollowaypartners.com",
           "> Title: Architect", "> Birthday: 1971-03-14", "> Nickname: Maggie", "> Met at the AIA conference.",
           "> Prefers e-mail."},
          {"Nordlicht Buchhandlung GmbH", "Friedrichstraße 123", "10117 Berlin", "Deutschland", "Work +49 30 1234567"},
          {"Giorgos Papadopoulos", "Ermou 25", "105 63 Athena", "Ellada", "Mobile +30 697 123 4567"},
          // A company and a street of two parts: the city line stays, the phone moves.
          {"Lucía Fernández", "Ediciones Sol S.L.", "Calle de Alcalá 45, 3º izquierda", "28014 Madrid", "España",
           "| +34 91 123 45 67", "| lucia@edsol.es"}}},
        {"google-old.csv", "Google Contacts before 2023",
         {{"Ivan Petrov", "ul. Tverskaa, 7", "Moskva 125009", "Rossia", "Mobile +7 495 123-45-67", "| +7 916 555-12-34",
           "| ivan@example.ru"},
          {"wang wei", "Huaxin Trading", "88 Jianguo Road", "Beijing 100022", "China", "| +86 10 6552 9988",
           "> Title: Buyer"},
          {"José Müller", "Müller & Söhne AG", "Bahnhofstrasse 12", "8001 Zürich, ZH", "Schweiz", "| +41 44 123 45 67",
           "| Fax +41 44 123 45 68", "> Email (Work): jose@mueller-soehne.ch"}}},
        {"outlook.csv", "Outlook",
         {{"Mr. Jürgen Weiß", "Bäckerei Weiß GmbH", "Hauptstraße 5, Hinterhaus", "80331 München", "Deutschland",
           "| +49 171 2345678", "| Work +49 89 1234567", "> Address (Home): Lindenweg 3, 85354 Freising, Deutschland",
           "> Email: juergen@baeckerei-weiss.de", "> Title: Inhaber", "> Birthday: 4/12/1968",
           "> Liefert mittwochs.", "> Rabatt 5 EUR je Kiste."},
          {"Acme Widgets Ltd", "Unit 4, Riverside Park", "Leeds LS1 4AP", "United Kingdom", "Work +44 113 496 0000",
           "| Fax +44 113 496 0001", "> Categories: Suppliers"}}},
        {"outlook-web.csv", "Outlook",
         // A home address is not written under the company: the company goes to a memo.
         {{"Priya Sharma", "14 Elm Road", "Cambridge CB1 2AB", "United Kingdom", "Mobile +44 7700 900123",
           "| Stripe, Inc.", "| priya@example.co.uk", "> Title: Engineer"},
          {"Daniel Okafor", "Okafor Legal LLP", "350 Fifth Avenue", "New York, NY 10118", "Work (212) 555-0182",
           "| d.okafor@example.com", "> Address (Home): 12 Garden Pl, Brooklyn, NY 11201, United States"}}},
        {"thunderbird.csv", "Thunderbird",
         {{"Anna Kowalska", "ul. Dluga 5", "m. 12", "00-001 Warszawa", "Polska", "| +48 601 234 567",
           "| +48 22 123 45 67", "> Email: anna.kowalska@example.pl", "> Birthday: 1985-07-09", "> Custom 1: Kurs B2",
           "> Znajoma z kursu."},
          {"yamada tarou", "Yamada Shoji", "1-1 Marunouchi", "Chiyoda-ku, Tokyo 100-0005", "Japan",
           "| +81 90-1234-5678", "| taro@example.jp"}}},
        {"linkedin.csv", "LinkedIn",
         {{"Priya Raman", "Stripe, Inc.", "> Web (LinkedIn): https://www.linkedin.com/in/priya-raman",
           "> Title: Technical Recruiter", "> Connected on: 12 Mar 2024"},
          {"Oleg Smirnov", "Andeks", "oleg@example.com", "> Web (LinkedIn): https://www.linkedin.com/in/oleg-smirnov",
           "> Title: Razrabotcik", "> Connected on: 03 Jan 2023"}}},
        {"apple.vcf", "",
         {{"Åsa Lindqvist", "Nordic Design AB", "Drottninggatan 53", "111 21 Stockholm", "Sweden", "| +46 70 123 45 67",
           "| +46 8 123 456 78", "| asa@nordicdesign.se",
           "> Address (Home): Södermannagatan 8, 116 40 Stockholm, Sweden", "> Web (HomePage): https://nordicdesign.se",
           "> Title: Creative Director", "> Birthday: 1979-11-02", "> Met at the Formex fair, January."},
          {"Café Rößli", "Marktgasse 9", "3011 Bern", "Switzerland", "+41 31 311 22 33"}}},
    };
    return table;
}

TEST(ForeignExports, EachProgramsExportGivesEnvelopeCards) {
    for (const Export& program : exports()) {
        // Every failure inside this loop iteration is tagged with the fixture's name, so a
        // mismatch shows which export broke.
        SCOPED_TRACE(program.file);
        const ImportResult result = importContacts(fixture(program.file), {"", "US"});
        // An error stops this test. The streamed line and message are evaluated only when the
        // assertion fails, so error is dereferenced only when it is set.
        ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
        EXPECT_EQ(result.source, program.source);
        // The counts are asserted before indexing, so the loop below never reads past either
        // vector.
        ASSERT_EQ(result.cards.size(), program.cards.size());
        for (std::size_t i = 0; i < program.cards.size(); ++i) {
            // Cards are reported counting from 1, matching their order in the table.
            EXPECT_EQ(described(result.cards[i].card), program.cards[i]) << "card " << i + 1;
            // A card must also convert without replaced characters, so text the converter had to
            // replace fails here even when the lines compare equal.
            EXPECT_EQ(result.cards[i].report.replacedCharacters, 0) << "card " << i + 1;
        }
    }
}

TEST(ForeignExports, TheCharacterSetIsFoundOrNamedAndAGuessIsSaid) {
    // Outlook on Windows writes its code page: read as Windows-1252, and said so.
    EXPECT_EQ(importContacts(fixture("outlook.csv")).assumedCharset, "Windows-1252");
    // This export is recognised by its UTF-16 mark, so the charset is found rather than guessed
    // and assumedCharset stays empty.
    EXPECT_EQ(importContacts(fixture("google-old.csv")).assumedCharset, "");  // UTF-16 by its mark

    // One input: its bytes, a named charset (empty means detect it), the UTF-8 text expected, and
    // the charset the reader must report having assumed.
    struct Case {
        const char* what;
        std::string bytes;
        std::string charset;
        std::string utf8;
        std::string assumed;
    };
    // Byte order marks are consumed and never reach the output, and UTF-16LE without a mark must
    // still be read with nothing reported as assumed. Only the "not UTF-8" row falls back to
    // Windows-1252 and reports it. A named charset is used as given, and a UTF-8 mark is still
    // stripped when UTF-8 is named.
    for (const Case& c : std::vector<Case>{
             {"UTF-8", "Z\xC3\xBCrich", "", "Z\xC3\xBCrich", ""},
             {"UTF-8 with its mark", "\xEF\xBB\xBFZ\xC3\xBCrich", "", "Z\xC3\xBCrich", ""},
             {"UTF-16LE with its mark", std::string("\xFF\xFEZ\0\xFC\0", 6), "", "Z\xC3\xBC", ""},
             {"UTF-16BE with its mark", std::string("\xFE\xFF\0Z\0\xFC", 6), "", "Z\xC3\xBC", ""},
             {"UTF-16LE without a mark", std::string("a\0,\0b\0\n\0", 8), "", "a,b\n", ""},
             {"not UTF-8", "Z\xFCrich \x80", "", "Z\xC3\xBCrich \xE2\x82\xAC", "Windows-1252"},
             {"named", "\xC1\xE8\xDE\xED\xE1", "ISO-8859-7", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", ""},
             {"named UTF-8 with its mark", "\xEF\xBB\xBFx", "UTF-8", "x", ""},
         }) {
        const InputText input = inputText(c.bytes, c.charset);
        // ASSERT aborts the whole test at the first case that fails, so the cases after it go
        // unchecked.
        ASSERT_FALSE(input.error) << c.what << ": " << input.error->message;
        EXPECT_EQ(input.utf8, c.utf8) << c.what;
        EXPECT_EQ(input.assumedCharset, c.assumed) << c.what;
    }
    // A vCard keeps its bytes: its properties name their own character sets.
    EXPECT_EQ(inputText("BEGIN:VCARD\nFN;CHARSET=ISO-8859-1:J\xFCrgen\n", "").utf8,
              "BEGIN:VCARD\nFN;CHARSET=ISO-8859-1:J\xFCrgen\n");

    // A rejected input: its bytes, the named charset, and the 1-based line and exact message the
    // error must carry.
    struct Bad {
        const char* what;
        std::string bytes;
        std::string charset;
        int line;
        std::string message;
    };
    for (const Bad& c : std::vector<Bad>{
             {"a zero byte", std::string("a,b\nc,\0", 7), "", 2, "neither vCard nor CSV: not text (a zero byte)"},
             {"broken after its UTF-8 mark", "\xEF\xBB\xBF" "a\nb\xFF\n", "", 2,
              "text is not valid UTF-8 (its byte order mark says it is)"},
             {"not the named set", "a,b\nc,\xFF\xFE", "UTF-8", 2, "text is not valid UTF-8"},
             {"bytes Windows-1252 lacks", "a,b\n\x81\n", "", 2,
              "neither UTF-8 nor Windows-1252 text (--charset names its character set)"},
         }) {
        const InputText input = inputText(c.bytes, c.charset);
        // The error's presence is asserted before the next two lines dereference it.
        ASSERT_TRUE(input.error) << c.what;
        EXPECT_EQ(input.error->line, c.line) << c.what;
        EXPECT_EQ(input.error->message, c.message) << c.what;
    }
}

struct Addressed {
    const char* what;
    ContactAddress address;
    std::string homeCountry;
    std::vector<std::string> lines;  // the card's lines after the name
};

TEST(ForeignExports, TheCityLineIsInTheCountrysOrderAndTheHomeCountryLeftOff) {
    // Builds an address with a single street line; kind and label keep their defaults.
    auto at = [](std::string street, std::string city, std::string region, std::string code, std::string country) {
        ContactAddress address;
        address.street = {std::move(street)};
        address.locality = std::move(city);
        address.region = std::move(region);
        address.postcode = std::move(code);
        address.country = std::move(country);
        return address;
    };
    Cp437Transliterator converter;
    for (const Addressed& c : std::vector<Addressed>{
             {"Germany", at("Unter den Linden 1", "Berlin", "", "10117", "Germany"), "US",
              {"Unter den Linden 1", "10117 Berlin", "Germany"}},
             {"Germany at home", at("Unter den Linden 1", "Berlin", "", "10117", "Deutschland"), "DE",
              {"Unter den Linden 1", "10117 Berlin"}},
             {"by ISO code", at("Calle Mayor 1", "Madrid", "Madrid", "28013", "ESP"), "US",
              {"Calle Mayor 1", "28013 Madrid", "ESP"}},
             {"Denmark", at("Nytorv 2", "København K", "", "1165", "Danmark"), "US",
              {"Nytorv 2", "1165 Kobenhavn K", "Danmark"}},
             {"Czechia", at("Národní 1", "Praha 1", "", "110 00", "Česko"), "US",
              {"N\xA0rodn\xA1 1", "110 00 Praha 1", "Cesko"}},
             {"Italy", at("Via del Corso 1", "Roma", "RM", "00186", "Italia"), "US",
              {"Via del Corso 1", "00186 Roma, RM", "Italia"}},
             {"Mexico", at("Av. Reforma 10", "Ciudad de México", "CDMX", "06600", "México"), "US",
              {"Av. Reforma 10", "06600 Ciudad de M\x82xico, CDMX", "M\x82xico"}},
             {"Brazil", at("Av. Paulista 1000", "São Paulo", "SP", "01310-100", "Brasil"), "US",
              {"Av. Paulista 1000", "01310-100 Sao Paulo, SP", "Brasil"}},
             {"the United States at home", at("1 Main St", "Springfield", "IL", "62704", "USA"), "US",
              {"1 Main St", "Springfield, IL 62704"}},
             {"the United States from abroad", at("1 Main St", "Springfield", "IL", "62704", "U.S.A."), "DE",
              {"1 Main St", "Springfield, IL 62704", "U.S.A."}},
             {"Canada", at("1 Front St W", "Toronto", "ON", "M5V 2T6", "Canada"), "US",
              {"1 Front St W", "Toronto, ON M5V 2T6", "Canada"}},
             {"the United Kingdom", at("10 Downing St", "London", "", "SW1A 2AA", "UK"), "US",
              {"10 Downing St", "London SW1A 2AA", "UK"}},
             {"Australia", at("1 George St", "Sydney", "NSW", "2000", "Australia"), "GB",
              {"1 George St", "Sydney, NSW 2000", "Australia"}},
             {"a country not in the table: the US order", at("1 Castle Rd", "Cair Paravel", "", "12345", "Narnia"), "US",
              {"1 Castle Rd", "Cair Paravel 12345", "Narnia"}},
             {"no country", at("1 Main St", "Springfield", "IL", "62704", ""), "",
              {"1 Main St", "Springfield, IL 62704"}},
             {"the user's country unknown: every country written", at("1 Main St", "Springfield", "IL", "62704", "USA"),
              "", {"1 Main St", "Springfield, IL 62704", "USA"}},
         }) {
        // The contact has only a name and one address, so every line after the name comes from the
        // address, with no company or phone competing for room.
        Contact contact;
        contact.name = "Addressee";
        contact.addresses = {c.address};
        ImportContext context{converter, c.homeCountry};
        const ImportedCard card = layOutContact(contact, context);
        std::vector<std::string> lines;
        // Lines start at 2 to skip the name. Unlike described(), there is no conversion back to
        // UTF-8, so the expectations are the record's bytes as stored, such as "Kobenhavn K" for
        // "København K".
        for (int n = 2; n <= kRecordLines; ++n) lines.push_back(trimmedLine(card.card.record, n));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        // Worked cases: Berlin with home "US" gives "10117 Berlin" and keeps "Germany", while the
        // same address with home "DE" drops "Deutschland". Springfield puts city, region, then
        // postcode. Narnia, absent from the table, takes the US order without a region: "Cair
        // Paravel 12345".
        EXPECT_EQ(lines, c.lines) << c.what;
        // Each of these addresses fits on the card, so no note is written.
        EXPECT_FALSE(card.card.note) << c.what;
    }
}

TEST(ForeignExports, TheCityLineIsNeverDroppedForAPhone) {
    Cp437Transliterator converter;
    // With "US" as home, Portugal is a foreign country and keeps its line.
    ImportContext context{converter, "US"};
    Contact contact;
    contact.name = "Ines Duarte";
    contact.organisation = "Atelier Duarte";
    ContactAddress address;
    address.kind = AddressKind::Work;
    address.label = "Work";
    // The second street line is the long one, the line the layout gives up while the full address
    // moves to the note.
    address.street = {"Rua Augusta 100", "Edifício Central, 3.º andar, sala 12"};
    address.locality = "Lisboa";
    address.postcode = "1100-053";
    address.country = "Portugal";
    contact.addresses = {address};
    // The Work phone has no record line left, so it shows up as the memo "| +351 21 123 4567".
    contact.phones = {{"Work", "+351 21 123 4567"}};
    const ImportedCard card = layOutContact(contact, context);
    // Two street lines too long to share one: the second goes, the city
    // line and the country stay, and the note has the whole address.
    EXPECT_EQ(described(card.card),
              (std::vector<std::string>{"Ines Duarte", "Atelier Duarte", "Rua Augusta 100", "1100-053 Lisboa", "Portugal",
                                        "| +351 21 123 4567",
                                        "> Address (Work): Rua Augusta 100, Edif\u00edcio Central, 3.\u00ba andar, sala 12,",
                                        "> 1100-053 Lisboa, Portugal"}));
}

}  // namespace
}  // namespace quorva::exchange
