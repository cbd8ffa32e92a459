/*
 * Checks searching and jumping to a record against a table filled in memory; the last test runs
 * the whole program on a data file instead. Keys and text are queued on the console first. The
 * operation under test then reads them, and the helper swallows ScriptEnd when they run out.
 * Results are read from session state, the status row and the count of alert tones. searchForward
 * is called directly for repeated searches, so the tests see which record each call lands on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/search.h"
#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::SessionTest;

class SearchTest : public SessionTest {
protected:
    // The prompts open windows, so the window layer is set up for every test.
    SearchTest() { initWindowLayer(s, 5); }

    // Fills table slots from 1, as records are numbered from 1, and sets the count and the current
    // record; three records land in slots 1 to 3.
    void load(const std::vector<Record>& records, int current = 1) {
        s.records.reset(s.recordLimit);
        for (std::size_t i = 0; i < records.size(); ++i) s.records[static_cast<int>(i) + 1] = records[i];
        s.recordCount = static_cast<int>(records.size());
        s.currentRecord = current;
    }
    template <typename F>
    void run(F&& operation) {
        // An operation that wants more keys than were queued ends with ScriptEnd. It is caught so
        // the test can read what was done.
        try {
            operation(s);
        } catch (const ScriptEnd&) {
        }
    }
    // The 19 cells at row 23, column 3, where search results and record messages are written.
    std::string message() const { return text(23, 3, 19); }
};

TEST_F(SearchTest, TypedTextIsUpperCasedAndFoundInAnyCase) {
    load({card({"Mary Jones"}), card({"Acme Ltd", "John SMITH"}), card({"Bob"})});
    type("smith");
    keys({keys::Enter});
    run(askSearchText);
    EXPECT_EQ(s.searchText, "SMITH");
    searchForward(s);
    EXPECT_EQ(s.currentRecord, 2);
    // A marker cell, then the search text padded to 18 cells.
    EXPECT_EQ(message(), "\xAFSMITH             ");
    EXPECT_EQ(attr(23, 3), 0x70);
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(SearchTest, PromptOffersTheOldTextAndKeepsLeadingSpaces) {
    s.searchText = "OLD";
    load({card({"Newton"}), card({"12  New Street"})});
    run(askSearchText);
    EXPECT_EQ(text(18, 11, 46), "Enter text to search for: OLD                 ");
    initWindowLayer(s, 5);
    // Ctrl+Home blanks the offered text; Esc still takes what was typed.
    keys({keys::CtrlHome});
    type("  new   ");
    keys({keys::Esc});
    run(askSearchText);
    // Trailing blanks are dropped and leading ones kept: "  new   " becomes "  NEW".
    EXPECT_EQ(s.searchText, "  NEW");
    searchForward(s);
    EXPECT_EQ(s.currentRecord, 2) << "leading spaces must be part of the text";
}

// Starting at record 2, matches come as 3, then 5 (found on its fifth line), then round to 1 and
// on to 3; records 2 and 4 are passed over.
TEST_F(SearchTest, RepeatedSearchStepsThroughMatchesAndWraps) {
    load({card({"smith"}), card({"x"}), card({"Smithers"}), card({"y"}), card({"a", "", "", "", "ASmith"})}, 2);
    s.searchText = "SMITH";
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        searchForward(s);
        visited.push_back(s.currentRecord);
    }
    EXPECT_EQ(visited, (std::vector<int>{3, 5, 1, 3}));
}

// The current record is the only match, so the search goes round the table and ends where it began
// instead of reporting no match.
TEST_F(SearchTest, SingleMatchingRecordIsFoundLast) {
    load({card({"ab"}), card({"Hello world"}), card({"cd"})}, 2);
    s.searchText = "WORLD";
    searchForward(s);
    EXPECT_EQ(s.currentRecord, 2);
    EXPECT_EQ(message(), "\xAFWORLD             ");
    EXPECT_EQ(console.alertTones(), 0);
}

TEST_F(SearchTest, MemoLinesAreNotSearched) {
    load({card({"a"}, {"secret memo"}), card({"b"}, {"", "", "", "secret"})}, 1);
    s.searchText = "SECRET";
    searchForward(s);
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(message(), "   No Match Found  ");
    // A failed search writes its message with attribute 0x7F, sounds one tone, and leaves
    // textColour at 0x70.
    EXPECT_EQ(attr(23, 3), 0x7F);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(s.textColour, 0x70);
}

TEST_F(SearchTest, LongSearchTextShowsOnlyEighteenCharacters) {
    load({card({"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})});
    s.searchText = "ABCDEFGHIJKLMNOPQRST";
    searchForward(s);
    EXPECT_EQ(text(23, 3, 21), "\xAF" "ABCDEFGHIJKLMNOPQR  ");
}

// With ten records and record 5 current, "0", "-3", "ab" and "9e9" keep record 5. "12" goes to 10
// with a tone and the not-created message. "2.5" and "3.5" land on 2 and 4, and "1e1" reaches 10
// with no message.
TEST_F(SearchTest, FindRecordNumber) {
    const struct {
        const char* typed;
        int expected;
        bool notYetCreated;
    } cases[] = {
        {"7", 7, false},   {"0", 5, false},  {"-3", 5, false},  {"ab", 5, false}, {"12", 10, true},
        {"2.5", 2, false}, {"3.5", 4, false}, {"9e9", 5, false}, {" 3", 3, false},  {"1e1", 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        load(std::vector<Record>(10, card({"x"})), 5);
        // Tones and the message row are cleared for each case, so its checks see only its own
        // output.
        console.tones.clear();
        printAt(s, 23, 3, std::string(19, ' '));
        type(c.typed);
        keys({keys::Enter});
        run(findRecordNumber);
        EXPECT_EQ(s.currentRecord, c.expected);
        EXPECT_EQ(message() == " _# Not Yet Created", c.notYetCreated);
        EXPECT_EQ(console.alertTones(), c.notYetCreated ? 1 : 0);
        EXPECT_FALSE(windowOpen(s, 1));
    }
}

TEST_F(SearchTest, FindRecordTakesTheFieldAlsoAfterEsc) {
    load(std::vector<Record>(10, card({"x"})), 5);
    type("8");
    keys({keys::Esc});
    run(findRecordNumber);
    EXPECT_EQ(s.currentRecord, 8);
}

// Nine records, record 6 named Joe, record 4 current. 'l' reaches 9, 'f' reaches 1 and Esc keeps
// 4. Up then Enter asks for a number, and Enter alone asks for text.
TEST_F(SearchTest, SearchMenuItems) {
    const struct {
        std::vector<int> keys;
        int expected;
    } cases[] = {
        {{'l', keys::Enter}, 9},
        {{'f', keys::Enter}, 1},
        {{keys::Esc}, 4},
        {{keys::Up, keys::Enter, '2', keys::Enter}, 2},
        {{keys::Enter, 'j', 'o', 'e', keys::Enter}, 6},
    };
    for (const auto& c : cases) {
        std::vector<Record> records(9, card({"x"}));
        records[5] = card({"Joe"});
        load(records, 4);
        console.pushKeys(c.keys);
        run(searchMenu);
        EXPECT_EQ(s.currentRecord, c.expected);
        EXPECT_TRUE(console.script.empty());
    }
}

// F3 in the main menu: asks only while there is no search text, then repeats
// the search from the record found and shows it at once.
TEST_F(SearchTest, F3AsksOnceThenRepeatsFromTheRecordFound) {
    testkit::writeFile("quorva.dfl", "BOOK");
    testkit::writeDataFile("BOOK.QVR", {card({"Smith"}), card({"x"}), card({"Jo SMITH"}), card({"y"})});
    keys({keys::F3, keys::Esc});
    // false: the keys ran out with the program still running.
    ASSERT_FALSE(runProgram());
    EXPECT_EQ(s.searchText, "");
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(console.alertTones(), 0) << "an empty text runs no search";

    keys({keys::F3});
    type("smith");
    keys({keys::Enter});
    resume();
    EXPECT_EQ(s.currentRecord, 3);
    EXPECT_EQ(text(8, 28, 8), "Jo SMITH") << "the record found is shown while the menu is open";
    EXPECT_EQ(message(), "\xAFSMITH             ");

    keys({keys::F3});
    resume();
    // The second F3 searches on from record 3 and wraps round to record 1.
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(text(8, 28, 5), "Smith");
    EXPECT_FALSE(windowOpen(s, 1)) << "no prompt once there is a search text";
    EXPECT_TRUE(console.script.empty());
}

}  // namespace
}  // namespace quorva
