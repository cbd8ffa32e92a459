// Cards written as vCard or CSV and read back are the same bytes, card and note.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/csv.h"
#include "exchange/import_contacts.h"
#include "exchange/vcard_writer.h"
#include "exchange_support.h"

namespace quorva::exchange {
namespace {

using testing::CardText;
using testing::makeCard;
using testing::makeCardFile;

// Fills every note line: each holds kNoteLineWidth - 1 copies of one letter ('A' on the first
// line, then 'B', and so on) and ends in a semicolon, so each line is full width and ends in a
// character vCard must escape.
std::vector<std::string> fullNote() {
    std::vector<std::string> lines;
    for (int i = 0; i < kNoteLineCount; ++i)
        lines.push_back(std::string(static_cast<std::size_t>(kNoteLineWidth) - 1, static_cast<char>('A' + i)) + ";");
    return lines;
}

// Every byte value but line ends, to check no code is lost or merged with another.
std::vector<std::string> allBytesNote() {
    std::vector<std::string> lines;
    std::string line;
    // 256 codes in lines of 64 make exactly four lines, so no part-filled line is left over to be
    // pushed.
    for (int code = 0; code < 256; ++code) {
        line.push_back(static_cast<char>(code));
        if (line.size() == 64) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

// Each card targets one hazard: single-byte accented and box-drawing letters, blank lines in the
// middle, lines and memos at full width made of escape characters, quotes, semicolons and
// backslashes, an empty note beside no note, an empty card, control bytes with an embedded NUL,
// and lines that read as a phone, an e-mail or a web address.
const std::vector<Card>& awkwardCards() {
    static const std::vector<Card> cards = {
        makeCard({{"Jos\x82 M\xA4nez", "Stra\xE1" "e 5", "8000 Z\x81rich", "Tel 044 123 45 67"}, {}, std::nullopt}),
        makeCard({{"\xC9\xCD\xCD\xBB Box \xB3 drawing \xC8\xCD\xCD\xBC", "", "", "after two blank lines"},
                  {"", "memo \xDB\xB2\xB1\xB0"},
                  std::nullopt}),
        makeCard({{std::string(35, 'W'), std::string(34, 'x') + ",", std::string(35, '\xCD'), std::string(35, ' '),
                   "                                  Z"},
                  {std::string(20, 'm'), std::string(20, '\\'), std::string(20, ';'), std::string(20, '"')},
                  fullNote()}),
        makeCard({{"Smith, \"Bob\"; Jr.", "a\\b\\\\c", "C:\\DOS\\", "x;y,z\\n", "  leading spaces"},
                  {"  lead", "trail  ", "a,b;c", "\"q\""},
                  std::vector<std::string>{"", "  indented", "", "comma, semicolon; back\\slash \\n", ""}}),
        makeCard({{"", "", "Only line three"}, {}, std::vector<std::string>{}}),  // a blank note is still a note
        makeCard({{}, {}, std::nullopt}),
        makeCard({{"Control \x01\x02\x1B\x7F codes", std::string("nul \0 and \xFF end", 16)}, {}, allBytesNote()}),
        makeCard({{"Mail Person", "mary@example.com", "www.example.com", "Cell (555) 123-4567"},
                  {"H 555-1234", "x@y.io"},
                  std::vector<std::string>{"Met at the conference.", std::string(75, '-')}}),
    };
    return cards;
}

// Compares each card read back with the card written: the whole record, whether a note exists,
// every note line, and an empty report; an ASSERT here ends only this helper.
void expectSameCards(const std::vector<Card>& written, const ImportResult& read) {
    ASSERT_FALSE(read.error) << read.error->line << ": " << read.error->message;
    ASSERT_EQ(read.cards.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i + 1));
        // Compared as strings over the full kRecordSize bytes, so padding and NUL bytes count and
        // a difference is printed.
        EXPECT_EQ(std::string(read.cards[i].card.record.bytes.data(), kRecordSize),
                  std::string(written[i].record.bytes.data(), kRecordSize));
        // An empty note vector and no note must stay different, as the fifth card shows.
        ASSERT_EQ(read.cards[i].card.note.has_value(), written[i].note.has_value());
        if (written[i].note) {
            EXPECT_EQ(*read.cards[i].card.note, *written[i].note);
        }
        EXPECT_TRUE(read.cards[i].report.empty());
    }
}

TEST(ExchangeRoundTrip, VcardGivesBackTheSameCardsAndNotes) {
    const auto file = makeCardFile(awkwardCards());
    const ImportResult read = importContacts(exportVcard(file.records, file.lookup()));
    EXPECT_EQ(read.format, ImportFormat::Vcard);
    expectSameCards(awkwardCards(), read);
    // Linked again into an empty notes file, the records and blocks are the file's own.
    std::vector<Card> cards;
    for (const ImportedCard& card : read.cards) cards.push_back(card.card);
    // The cards come back in the same order and with the same notes, so the test expects linking
    // them again to rebuild the same records, note links included, and the same note blocks.
    const LinkedCards relinked = linkNotes(cards, 0);
    EXPECT_EQ(relinked.records, file.records);
    EXPECT_EQ(relinked.notes, file.notes);
}

// The same cards through CSV, which carries the same bytes in a different form.
TEST(ExchangeRoundTrip, CsvGivesBackTheSameCardsAndNotes) {
    const auto file = makeCardFile(awkwardCards());
    const ImportResult read = importContacts(exportCsv(file.records, file.lookup()));
    EXPECT_EQ(read.format, ImportFormat::Csv);
    expectSameCards(awkwardCards(), read);
}

TEST(ExchangeRoundTrip, UnusualNoteLinksOfCardsWithoutNotesSurvive) {
    Card card = makeCard({{"Zero link"}, {}, std::nullopt});
    // The note link is part of the record bytes, so even a link set on a card that has no note
    // must come back as it was written.
    card.record.setNoteLink(0);
    const ImportResult read = importContacts(vcardOf(card));
    ASSERT_EQ(read.cards.size(), 1u);
    EXPECT_EQ(read.cards[0].card.record.noteLink(), 0);
}

// `text` with `from` replaced by `to` (once).
std::string edited(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced; a missing text is reported as a failure and the text
    // is returned unchanged, so the loop continues.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ExchangeRoundTrip, ACardEditedElsewhereIsReadFromItsPropertiesNotItsCopy) {
    const Card card = makeCard({{"Ann Old", "12 Main St", "Tel 555-0100", "ann@example.com"},
                                {"Cell 555-0199", "likes tea"},
                                std::vector<std::string>{"note line"}});
    const std::string text = vcardOf(card);
    struct Case {
        const char* what;
        std::string from, to;
        int line;  // where the change shows on the card laid out anew (0: on no line)
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"FN", "FN:Ann Old", "FN:Ann New", 1, "Ann New"},
        {"TEL", "TEL:555-0100", "TEL:555-0222", 0, "555-0222"},
        {"TEL type", "TEL;TYPE=cell:", "TEL;TYPE=work:", 0, "Work 555-0199"},
        {"EMAIL", "EMAIL:ann@example.com", "EMAIL:ann@example.org", 0, "ann@example.org"},
        {"ADR", ";;12 Main St;", ";;14 Main St;", 0, "14 Main St"},
        {"NOTE", "NOTE:Cell 555-0199", "NOTE:Cell 555-0198", 0, "555-0198"},
        {"a TEL added", "END:VCARD", "TEL:555-0333\r\nEND:VCARD", 0, "555-0333"},
        {"the EMAIL removed", "EMAIL:ann@example.com\r\n", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult read = importContacts(edited(text, c.from, c.to));
        ASSERT_EQ(read.cards.size(), 1u);
        const Card& got = read.cards[0].card;
        // Any edited property makes the record differ from the original, which shows the card was
        // laid out anew from its properties and not taken from its stored copy.
        EXPECT_NE(got.record, card.record);
        std::string all;
        // Joins every line, memo and note line with '|', so a change counts wherever the new
        // layout puts it.
        for (int n = 1; n <= kRecordLines; ++n) all += testing::trimmedLine(got.record, n) + "|";
        for (int m = 1; m <= kMemoLines; ++m) all += testing::trimmedMemo(got.record, m) + "|";
        if (got.note)
            for (const std::string& line : *got.note) all += std::string(trimRight(line)) + "|";
        // Case line > 0 checks one fixed line; otherwise a non-empty expected text may be
        // anywhere, and an empty one means the removed address must appear nowhere.
        if (c.line > 0) EXPECT_EQ(testing::trimmedLine(got.record, c.line), c.expected);
        else if (!c.expected.empty()) EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        else EXPECT_EQ(all.find("ann@example.com"), std::string::npos) << all;
    }
}

// Rewrites that change no property value (folding, the case of a type, the order of properties, an
// unknown property, the version) leave the copy valid, so record and note match the originals byte
// for byte.
TEST(ExchangeRoundTrip, TheCopyStillHoldsWhereAnotherProgramOnlyRewroteTheSameProperties) {
    const Card card = makeCard({{"Ann Old", "12 Main St", "Tel 555-0100", "ann@example.com"},
                                {"Cell 555-0199"},
                                std::vector<std::string>{"note line"}});
    const std::string text = vcardOf(card);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"folded anew", edited(text, "FN:Ann Old", "FN:Ann\r\n  Old")},
        {"types in upper case", edited(text, "TEL;TYPE=cell:", "TEL;TYPE=CELL:")},
        {"properties reordered and one added",
         edited(edited(text, "EMAIL:ann@example.com\r\n", ""), "END:VCARD",
                "BDAY:19800101\r\nEMAIL:ann@example.com\r\nEND:VCARD")},
        {"another version", edited(text, "VERSION:4.0", "VERSION:3.0")},
    };
    for (const auto& [what, changed] : cases) {
        SCOPED_TRACE(what);
        const ImportResult read = importContacts(changed);
        ASSERT_EQ(read.cards.size(), 1u);
        EXPECT_EQ(read.cards[0].card.record, card.record);
        EXPECT_EQ(read.cards[0].card.note, card.note);
    }
}

TEST(ExchangeRoundTrip, ExportAndImportOfAFullFileIsQuick) {
    std::vector<Card> cards;
    for (int i = 0; i < 1001; ++i)
        cards.push_back(makeCard({{"Person " + std::to_string(i), "12 Long Street", "Springfield, IL 62704",
                                   "Tel 555-123-" + std::to_string(1000 + i)},
                                  {"p" + std::to_string(i) + "@ex.com"},
                                  i < kNoteLimit ? std::optional(fullNote()) : std::nullopt}));
    const auto file = makeCardFile(cards);
    // Steady clock points around export and import time each step separately.
    const auto start = std::chrono::steady_clock::now();
    const std::string vcard = exportVcard(file.records, file.lookup());
    const auto exported = std::chrono::steady_clock::now();
    const ImportResult read = importContacts(vcard);
    const auto imported = std::chrono::steady_clock::now();
    using std::chrono::duration_cast, std::chrono::milliseconds;
    // A timing log, not a limit: machines and sanitizers differ too much.
    std::printf("1001 cards, %d notes: export %lld ms, import %lld ms\n", kNoteLimit,
                static_cast<long long>(duration_cast<milliseconds>(exported - start).count()),
                static_cast<long long>(duration_cast<milliseconds>(imported - exported).count()));
    // The bulk round trip must lose nothing, just as with the small set.
    expectSameCards(cards, read);
}

}  // namespace
}  // namespace quorva::exchange
