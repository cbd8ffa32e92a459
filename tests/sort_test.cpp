/*
 * Tests the sort prompt and the record sort on a session with a window layer. load fills the
 * record table from slot 1, sortOn queues the typed answer and Enter before it runs askSortLine
 * and then sortRecords, and lines reads one line back from every card. The checks cover
 * case-folded order that keeps ties in load order, note links that move with their cards, rejected
 * answers, the prompt box turning into a wait box, the progress count, and a reversed table of
 * 1001 cards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/record_sort.h"
#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::card;
using testkit::SessionTest;

class SortTest : public SessionTest {
protected:
    SortTest() { initWindowLayer(s, 5); }

    // The table is reset to recordLimit first, so slots past the new count hold nothing from an
    // earlier load. Cards go in from slot 1: seven cards fill slots 1 to 7 and recordCount becomes
    // 7.
    void load(const std::vector<Record>& records) {
        s.records.reset(s.recordLimit);
        for (std::size_t i = 0; i < records.size(); ++i) s.records[static_cast<int>(i) + 1] = records[i];
        s.recordCount = static_cast<int>(records.size());
    }
    // Answers the prompt with `answer` and Enter, then sorts.
    void sortOn(const std::string& answer) {
        // The input is queued before askSortLine reads it, and askSortLine must run before
        // sortRecords because it sets s.sortLine, which the sort uses as its key.
        type(answer);
        keys({keys::Enter});
        askSortLine(s);
        sortRecords(s);
    }
    std::vector<std::string> lines(int n) const {
        std::vector<std::string> result;
        for (int k = 1; k <= s.recordCount; ++k) {
            std::string line(n <= 5 ? s.records[k].line(n) : s.records[k].memo(n - 5));
            result.push_back(line.erase(line.find_last_not_of(' ') + 1));
        }
        return result;
    }
};

TEST_F(SortTest, FoldsCaseKeepsEqualKeysInOrderAndMovesNotesAlong) {
    load({card({"smith", "1"}, {}, 10), card({"jones", "2"}), card({"Adams", "3"}, {}, 11), card({"", "4"}),
          card({"JONES", "5"}), card({"\x8E" "ber", "6"}), card({"1st", "7"})});
    sortOn("1");
    // The blank key comes first and "1st" comes before the letters. "Adams" comes before "jones"
    // even though its capital would sort it first by byte value, and "jones" stays ahead of
    // "JONES" because it was loaded first. The card led by \x8E ends last.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"", "1st", "Adams", "jones", "JONES", "smith", "\x8E" "ber"}));
    EXPECT_EQ(lines(2), (std::vector<std::string>{"4", "7", "3", "2", "5", "1", "6"}));
    // "Adams" moved from slot 3 to slot 3 and "smith" moved from slot 1 to slot 6; each kept its
    // own note link.
    EXPECT_EQ(s.records[3].noteLink(), 11);
    EXPECT_EQ(s.records[6].noteLink(), 10);
    // A valid answer sounds no tone and closes prompt window 1.
    EXPECT_EQ(console.alertTones(), 0);
    EXPECT_FALSE(windowOpen(s, 1));
}

TEST_F(SortTest, MemoLineKeyIsTwentyCharactersWide) {
    // Equal line-7 keys; what follows in line 8 must not take part.
    load({card({"first"}, {"", "same", "B"}), card({"second"}, {"", "same", "A"}), card({"third"}, {"", "Aaa"})});
    sortOn("7");
    EXPECT_EQ(lines(1), (std::vector<std::string>{"third", "first", "second"}));
}

TEST_F(SortTest, InvalidAnswersLeaveTheOrder) {
    // "0" is out of the 1-9 range, "" is empty, and "a" and "-" are not digits; each one must be
    // refused.
    for (const char* answer : {"0", "", "a", "-"}) {
        SCOPED_TRACE(answer);
        // Each answer gets a fresh table and a cleared tone list, so every check counts only its
        // own answer.
        load({card({"b"}), card({"a"})});
        console.tones.clear();
        sortOn(answer);
        EXPECT_EQ(lines(1), (std::vector<std::string>{"b", "a"}));
        // The refusal is shown on row 23 from column 3 in attribute 0x7F, and it sounds exactly
        // one tone.
        EXPECT_EQ(text(23, 3, 19), "  Sort On 1-9 Only ");
        EXPECT_EQ(attr(23, 3), 0x7F);
        EXPECT_EQ(console.alertTones(), 1);
        EXPECT_FALSE(windowOpen(s, 1));
    }
}

TEST_F(SortTest, PromptTurnsIntoWaitMessage) {
    load({card({"b"}), card({"a"})});
    try {
        // No input is queued, so askSortLine stops with ScriptEnd. Catching it leaves the prompt
        // box drawn for the screen check.
        askSortLine(s);
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(screen(17, 19, 10, 59), R"(
┌───────────┤ Records 1-5, Memos 6-9 ├───────────┐
│ Which line should we sort on? (1 to 9):        │
└────────────────────────────────────────────────┘
)");
    // The prompt window is closed before the answer "9" is read, and it is followed by Esc rather
    // than Enter.
    closeWindow(s, 1);
    press({"9", "Esc"});
    askSortLine(s);
    // The second askSortLine replaces the prompt text with the wait text in the same frame and
    // hides the cursor.
    EXPECT_EQ(s.sortLine, "9") << "the answer counts also after Esc";
    EXPECT_EQ(screen(17, 19, 10, 59), R"(
┌───────────┤ Records 1-5, Memos 6-9 ├───────────┐
│ PLEASE WAIT, SORT IN PROGRESS                  │
└────────────────────────────────────────────────┘
)");
    EXPECT_FALSE(console.screen.cursorVisible);
    sortRecords(s);
    // Once sortRecords has run, the text row under the box is blank again.
    EXPECT_EQ(text(18, 11, 30), std::string(30, ' ')) << "the window restores what it covered";
}

TEST_F(SortTest, ProgressCountShowsTheExchangedPosition) {
    // Only slots 2 and 3 are out of order, so the sort needs a single exchange and reports one
    // progress call.
    load({card({"a"}), card({"c"}), card({"b"})});
    s.sortLine = "1";
    // The "xxxxx" marks the screen so the check can show which columns the count overwrites: only
    // columns 45 to 47 change, with the 2 at column 46 in attribute 0x70.
    printAt(s, 18, 44, "xxxxx");
    sortRecords(s);  // without the wait box, so the count stays visible
    EXPECT_EQ(text(18, 44, 5), "x 2 x");
    EXPECT_EQ(attr(18, 46), 0x70);
    EXPECT_EQ(console.progressCalls, 1);
}

TEST_F(SortTest, ReversedFullFileSortsQuicklyWithProgress) {
    std::vector<Record> records;
    // With %04d padding, text order matches number order. The table is loaded from "name 1001"
    // down to "name 0001".
    for (int k = 1001; k >= 1; --k) {
        char name[16];
        std::snprintf(name, sizeof name, "name %04d", k);
        records.push_back(card({name}));
    }
    load(records);
    type("1");
    keys({keys::Enter});
    askSortLine(s);
    const auto start = std::chrono::steady_clock::now();
    sortRecords(s);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    for (int k = 1; k <= 1001; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "name %04d", k);
        ASSERT_EQ(std::string(s.records[k].line(1)).substr(0, 9), name);
    }
    // More than 1000 progress calls on 1001 cards, and the whole sort must finish in under 5
    // seconds of steady_clock time.
    EXPECT_GT(console.progressCalls, 1000);
    EXPECT_LT(std::chrono::duration<double>(elapsed).count(), 5.0);
}

}  // namespace
}  // namespace quorva
