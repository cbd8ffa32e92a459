// vCard 2.1, 3.0 and 4.0 from other address books, laid out on cards; and
// input that is refused with the line it went wrong on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/import_contacts.h"
#include "exchange_support.h"

namespace quorva::exchange {
namespace {

using testing::trimmedLine;
using testing::trimmedMemo;

// One vCard text and the card importContacts should make from it. `lines` and `memos` are compared
// with linesOf and memosOf, so they must leave out trailing blank entries. `noteStart` checks only
// the first lines of the note, not how many the note has.
struct Fragment {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // expected card lines 1.. (CP437), the rest blank
    std::vector<std::string> memos;
    std::vector<std::string> noteStart;  // expected first note lines; empty: no note
};

// Reads all kRecordLines lines right-trimmed of spaces, then drops the empty ones at the end, so a
// card holding "Bo" and one blank line gives {"Bo"}. Blank lines between filled ones stay as empty
// strings, so a gap in the layout still shows.
std::vector<std::string> linesOf(const Record& record) {
    std::vector<std::string> lines;
    for (int n = 1; n <= kRecordLines; ++n) lines.push_back(trimmedLine(record, n));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Same trimming as linesOf but over the kMemoLines memos, giving the form that Fragment::memos is
// written in.
std::vector<std::string> memosOf(const Record& record) {
    std::vector<std::string> memos;
    for (int m = 1; m <= kMemoLines; ++m) memos.push_back(trimmedMemo(record, m));
    while (!memos.empty() && memos.back().empty()) memos.pop_back();
    return memos;
}

const std::vector<Fragment>& fragments() {
    // A function-local static, built on the first call and shared by every later one. Each entry
    // must import as exactly one card, and its expected lines are the CP437 bytes the card should
    // hold.
    static const std::vector<Fragment> table = {
        {"2.1 quoted-printable with a soft line break, Latin-1",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr=\r\ngen\r\n"
         "TEL;HOME:+49 30 1234567\r\nEND:VCARD\r\n",
         {"J\x81rgen M\x81ller", "Home +49 30 1234567"}, {}, {}},
        {"2.1 bare QUOTED-PRINTABLE with a UTF-8 line end inside the note",
         "BEGIN:VCARD\nVERSION:2.1\nFN:Ann\nNOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:caf=C3=A9=0D=0Asecond line\nEND:VCARD\n",
         {"Ann"}, {}, {"caf\x82", "second line"}},
        {"3.0 folded lines, escapes and a structured address",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dr. Jane\r\n  Q. Public\r\nORG:Acme\\, Inc.;Sales\r\n"
         "ADR;TYPE=work:;;12 Main St\\nSuite 5;Springfield;IL;62704;USA\r\nNOTE:a\\;b\\\\c\\,d\r\nEND:VCARD\r\n",
         // The country is written (the user's own is not known here): the street's two parts share a line.
         {"Dr. Jane Q. Public", "Acme, Inc., Sales", "12 Main St, Suite 5", "Springfield, IL 62704", "USA"},
         {},
         {"a;b\\c,d"}},
        {"grouped names with their labels, several phones and e-mail",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\r\nitem1.TEL:555-0100-22\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
         "TEL;TYPE=HOME,VOICE:555 0200 33\r\nitem2.EMAIL;type=INTERNET:bo@example.org\r\nitem2.X-ABLabel:Work\r\n"
         "EMAIL:a.very.long.address@example.org\r\nEND:VCARD\r\n",
         {"Bo", "Mobile 555-0100-22", "Home 555 0200 33", "bo@example.org", "a.very.long.address@example.org"}, {}, {}},
        {"4.0 with uri values, a PHOTO skipped and a title kept in the note",
         "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zo\xC3\xAB \xC5\x9E" "ahin\r\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-555-0199\r\n"
         "EMAIL:mailto:zoe@example.com\r\nPHOTO:data:image/png;base64,iVBORw0KGgo=\r\nTITLE:Engineer\r\nEND:VCARD\r\n",
         {"Zo\x89 Sahin", "Cell +1-555-555-0199", "zoe@example.com"}, {}, {"Title: Engineer"}},
        {"2.1 base64 photo continued on lines that are not indented",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Pic\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r\nSkZJRgABAQ\r\n\r\n"
         "TEL;CELL:0171 2345678\r\nEND:VCARD\r\n",
         {"Pic", "Cell 0171 2345678"}, {}, {}},
        {"no FN: the name from N",
         "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;Mr.;\nEND:VCARD\n", {"Mr. John Doe"}, {}, {}},
        {"phones beyond the lines go to memos, then to the note",
         "BEGIN:VCARD\nVERSION:3.0\nFN:Many\nTEL:111111\nTEL:222222\nTEL:333333\nTEL:444444\nTEL:555555\n"
         "TEL:666666\nTEL:777777\nTEL:888888\nTEL:999999\nEND:VCARD\n",
         {"Many", "111111", "222222", "333333", "444444"}, {"555555", "666666", "777777", "888888"},
         {"Phone: 999999"}},
        {"a line folded with a tab",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n\t Lee\r\nTEL:555 0100\r\nEND:VCARD\r\n", {"Ann Lee", "555 0100"}, {},
         {}},
    };
    return table;
}

// For every fragment, the import must succeed with one card whose lines and memos match. The
// record's note link stays kBlankNoteLink, and the note text travels in card.note instead. A note
// must be present exactly when noteStart is not empty.
TEST(VcardRead, FragmentsOfOtherAddressBooksLandOnTheRightLines) {
    for (const Fragment& fragment : fragments()) {
        SCOPED_TRACE(fragment.what);
        const ImportResult result = importContacts(fragment.text);
        // The streamed message is only evaluated when the assertion fails, that is when error is
        // set, so result.error is never dereferenced while empty.
        ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
        ASSERT_EQ(result.cards.size(), 1u);
        const Card& card = result.cards[0].card;
        EXPECT_EQ(linesOf(card.record), fragment.lines);
        EXPECT_EQ(memosOf(card.record), fragment.memos);
        EXPECT_EQ(card.record.noteLink(), kBlankNoteLink);
        // ASSERT rather than EXPECT, so the loop below never indexes into an empty optional note.
        ASSERT_EQ(card.note.has_value(), !fragment.noteStart.empty());
        // Note lines are compared after trimRight, so trailing padding in the stored note does not
        // count.
        for (std::size_t i = 0; i < fragment.noteStart.size(); ++i)
            EXPECT_EQ(std::string(trimRight((*card.note)[i])), fragment.noteStart[i]);
    }
}

// Three cards, each overflowing in a different way. One has only properties that are not card
// text. Two has fields too long for a line and a note longer than the note can hold. Three has a
// name made only of characters with no CP437 form.
TEST(VcardRead, WhatDoesNotFitIsReportedPerCard) {
    std::string longNote;
    for (int i = 0; i < 30; ++i) longNote += "line " + std::to_string(i) + "\\n";
    const std::string text = "BEGIN:VCARD\nVERSION:3.0\nFN:One\nPHOTO;ENCODING=b:AAAA\nX-CUSTOM:z\nEND:VCARD\n"
                             "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nEMAIL:someone.with.a.long.name@a-long-domain.example\n"
                             "URL:https://example.org/a/very/long/path/to/a/page\nNOTE:" + longNote + "\nEND:VCARD\n"
                             "BEGIN:VCARD\nVERSION:3.0\nFN:\xF0\x9F\x98\x80\xF0\x9F\x98\x80\nEND:VCARD\n";
    const ImportResult result = importContacts(text);
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.cards.size(), 3u);
    // Skipped property names come back in the order they appear in the card.
    EXPECT_EQ(result.cards[0].report.skipped, (std::vector<std::string>{"PHOTO", "X-CUSTOM"}));
    // Skipping PHOTO and X-CUSTOM must not create a note on its own.
    EXPECT_FALSE(result.cards[0].card.note);
    const CardReport& two = result.cards[1].report;
    // `spilled` names the labels of fields that left the card lines for the note.
    EXPECT_EQ(two.spilled, (std::vector<std::string>{"Email", "Web"}));  // longer than a line
    ASSERT_EQ(two.dropped.size(), 1u);
    EXPECT_EQ(two.dropped[0], "Note: line 18 line 19 line 20 line 21 line 22 line 23 line 24 line 25 line 26 line 27 "
                              "line 28 line 29");
    const NoteText& note = *result.cards[1].card.note;
    EXPECT_EQ(std::string(trimRight(note[0])), "Email: someone.with.a.long.name@a-long-domain.example");
    EXPECT_EQ(std::string(trimRight(note[1])), "Web: https://example.org/a/very/long/path/to/a/page");
    // A blank line separates the spilled fields from the card's own note text.
    EXPECT_EQ(std::string(trimRight(note[2])), "");
    EXPECT_EQ(std::string(trimRight(note[20])), "line 17");
    // Each of the two characters without a CP437 form is counted and written as one '?'.
    EXPECT_EQ(result.cards[2].report.replacedCharacters, 2);
    EXPECT_EQ(trimmedLine(result.cards[2].card.record, 1), "??");
    // The summary counts over all cards. Card Two is both the one with moved text and the one with
    // text that did not fit. The two replaced characters come from card Three, and the skipped
    // names are tallied with their counts.
    EXPECT_EQ(importSummary(result),
              "3 cards imported, 1 with text moved into the note, 1 with text that did not fit the note, 2 characters without a CP437 form written "
              "as ?; skipped: PHOTO x1, X-CUSTOM x1 (not card text)");
}

// Input that must be refused; `line` is the 1-based line the error must name.
struct BadInput {
    const char* what;
    std::string text;
    int line;
    std::string message;
};

TEST(VcardRead, BadInputIsRefusedNamingTheLine) {
    const std::vector<BadInput> table = {
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 3, "neither vCard nor CSV: not text (a zero byte)"},
        {"prose", "Dear John\nthis is a letter\nwith lines.\n", 1,
         "neither vCard nor CSV (no BEGIN:VCARD, no commas)"},
        {"prose with a comma", "Dear John,\nthis is a letter\n", 2, "1 fields where the first row has 2"},
        {"unterminated card", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n", 5,
         "card not ended (END:VCARD missing)"},
        {"a card inside a card", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\n", 3, "a card begins inside the card of line 1"},
        {"broken UTF-8", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nNOTE:caf\xE9\nEND:VCARD\n", 4,
         "text is not valid UTF-8 and names no CHARSET"},
        {"bytes not valid in the named charset", "BEGIN:VCARD\nFN;CHARSET=UTF-16LE:A\nEND:VCARD\n", 2,
         "text is not valid UTF-16LE"},
        {"unknown charset", "BEGIN:VCARD\nFN;CHARSET=X-NO-SUCH:A\nEND:VCARD\n", 2, "unknown character set X-NO-SUCH"},
        {"a line without a colon", "BEGIN:VCARD\nFN:A\njust text\nEND:VCARD\n", 3, "not a vCard line (no ':')"},
        {"text after the cards", "BEGIN:VCARD\nFN:A\nEND:VCARD\nFN:B\n", 4, "text outside a card (BEGIN:VCARD expected)"},
        {"a line of megabytes", "BEGIN:VCARD\nFN:A\nNOTE:" + std::string(3 << 20, 'x') + "\nEND:VCARD\n", 3,
         "line longer than 1 MiB"},
        {"a line of megabytes made by folding",
         "BEGIN:VCARD\nFN:A\nNOTE:x\n" + [] {
             std::string folds;
             for (int i = 0; i < 20000; ++i) folds += " " + std::string(70, 'y') + "\n";
             return folds;
         }() + "END:VCARD\n",
         3, "line longer than 1 MiB"},
        {"CSV rows of different widths", "a,b,c\nd,e\n", 2, "2 fields where the first row has 3"},
        {"CSV quote not closed", "a,b\n\"c,d\nefg\n", 2, "quoted field not closed"},
    };
    // Every case, even one with a complete card before the fault, must end with an error and no
    // cards at all.
    for (const BadInput& bad : table) {
        SCOPED_TRACE(bad.what);
        const ImportResult result = importContacts(bad.text);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->line, bad.line);
        EXPECT_EQ(result.error->message, bad.message);
        EXPECT_TRUE(result.cards.empty());
    }
}

}  // namespace
}  // namespace quorva::exchange
