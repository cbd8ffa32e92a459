/*
 * Drives printMenu and runJob with scripted keys to check what the print menu draws, how it moves
 * between items, and what it asks before a job: Limit Print, the soft-font question and the paper
 * prompt. The menu helper turns the script's end into false, so a test with no keys can read what
 * the menu drew while it waits. The menu leaves its results in s.printMenuChoice and
 * s.printAllLines for the jobs to read. The laser set-up checks compare the first bytes sent with
 * printerBytes.
 */
#include <gtest/gtest.h>

#include "print/print_menu.h"
#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

class PrintMenuTest : public PrintTest {
protected:
    // Runs printMenu; false when it stopped waiting for a key.
    bool menu() {
        try {
            printMenu(s, s, s);
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }
};

TEST_F(PrintMenuTest, ShowsTitleAndSixteenItems) {
    EXPECT_FALSE(menu());
    // Sixteen rows from row 4, column 4. Items 5, 8 and 11 are headings, not jobs.
    const char* const items[] = {
        "\xB3      Envelope",          "\xB3      Listing",
        "\xB3      Deposit",           "\xB3      2 x 4 List (phone#)",
        "\xB3\xDALASER PRINTER LABEL STOCK", "\xB3\xB3     This Label",
        "\xB3\xB3     All Labels",     "\xB3\xDA" "COPYING MACHINE LABEL STOCK",
        "\xB3\xB3     This Label",     "\xB3\xB3     All Labels",
        "\xDA" "DOT MATRIX PRINTERS",  "\xB3      Envelope",
        "\xB3      This Label",        "\xB3      All Labels",
        "\xB3      Listing",           "\xB3      2 x 4 List (phone#)",
    };
    for (int i = 0; i < 16; ++i) {
        const std::string item = items[i];
        EXPECT_EQ(text(4 + i, 4, static_cast<int>(item.size())), item) << "item " << i + 1;
    }
    EXPECT_NE(row(3).find("LASER PRINTERS \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"), std::string::npos);
    EXPECT_EQ(attr(5, 4), s.menuColour);
    EXPECT_EQ(attr(4, 4), 0x70);  // item 1 highlighted
}

TEST_F(PrintMenuTest, HeadingShowsTheMenuAgainFromItemOne) {
    // Four Downs reach item 5, a heading. Choosing it draws the menu again with item 1 highlighted
    // and starts no job.
    keys({keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter});  // the laser label heading
    EXPECT_FALSE(menu());
    EXPECT_EQ(attr(4, 4), 0x70);
    EXPECT_EQ(text(4, 4, 15), "\xB3      Envelope");

    // For each heading, Down is pressed heading − 1 times to reach it, and Enter returns to item
    // 1. Then Down and Enter pick item 2, which asks no Limit Print question, so the menu returns.
    for (int heading : {5, 8, 11}) {
        for (int i = 1; i < heading; ++i) keys({keys::Down});
        keys({keys::Enter, keys::Down, keys::Enter});  // then item 2, Listing
        ASSERT_TRUE(menu()) << heading;
        EXPECT_EQ(s.printMenuChoice, 2);
    }
}

TEST_F(PrintMenuTest, LimitPrintIsAskedOnlyForAddressJobs) {
    for (int item = 1; item <= 16; ++item) {
        // Headings start no job.
        if (item == 5 || item == 8 || item == 11) continue;
        console.script.clear();
        s.printAllLines = true;
        keys({keys::End});  // End then Down wraps to item 1
        keys({keys::Down});
        for (int i = 1; i < item; ++i) keys({keys::Down});
        keys({keys::Enter});
        // Items 2, 4, 15 and 16 ask no Limit Print question. Every other item gets Down and Enter
        // for "Print Only 1st 3", leaving printAllLines false.
        const bool asks = item != 2 && item != 4 && item != 15 && item != 16;
        if (asks) keys({keys::Down, keys::Enter});  // "Print Only 1st 3"
        ASSERT_TRUE(menu()) << item;
        EXPECT_EQ(s.printMenuChoice, item);
        EXPECT_EQ(s.printAllLines, !asks) << item;
    }
}

TEST_F(PrintMenuTest, LimitPrintAnswers) {
    keys({keys::Enter});
    EXPECT_FALSE(menu());
    EXPECT_NE(row(4).find("Limit Print?"), std::string::npos);
    EXPECT_EQ(text(5, 6, 17), "Print All 5 Lines");
    EXPECT_EQ(text(6, 6, 16), "Print Only 1st 3");

    struct Case {
        int key;
        bool allLines;
    } cases[] = {{keys::Enter, true}, {keys::Esc, false}};
    for (const Case& c : cases) {
        // Starts opposite to the expected value, so the check shows the menu set it.
        s.printAllLines = !c.allLines;
        keys({keys::Enter, c.key});
        ASSERT_TRUE(menu());
        EXPECT_EQ(s.printMenuChoice, 1);
        EXPECT_EQ(s.printAllLines, c.allLines);
    }
}

// Esc leaves printAllLines as it was and the choice 0. For that choice runJob sends nothing and
// opens no progress box.
TEST_F(PrintMenuTest, EscapeChoosesNothingAndPrintsNothing) {
    s.printAllLines = false;
    keys({keys::Esc});
    ASSERT_TRUE(menu());
    EXPECT_EQ(s.printMenuChoice, 0);
    EXPECT_FALSE(s.printAllLines);
    EXPECT_TRUE(runJob(0));
    EXPECT_EQ(printerBytes(), "");
    EXPECT_FALSE(windowOpen(s, 3));
}

TEST_F(PrintMenuTest, LaserSetUpBytesBeforeAnyDownload) {
    addRecords(1);
    // Any key answers the paper prompt.
    keys({'x'});  // the paper prompt
    EXPECT_TRUE(runJob(1));
    const std::string bytes = printerBytes();
    // With no downloaded font, the first 30 bytes hold no font selection, and the label width is
    // 29.
    EXPECT_EQ(bytes.substr(0, 30), "\x1B" "E" "\x1B(10U" "\x1B&l1E" "\x1B&l 2 a 1 O" "\x1B&k 0 S");
    EXPECT_EQ(s.labelWidth, 29);
}

TEST_F(PrintMenuTest, SoftFontQuestionAfterADownload) {
    addRecords(1);
    s.fontDownloaded = true;
    EXPECT_FALSE(runJob(3));
    // With a font downloaded, item 3 sends its first bytes and then asks this question, showing N
    // until it is answered.
    EXPECT_NE(row(17).find("Y for SoftFont N for Resident"), std::string::npos);
    EXPECT_EQ(text(18, 11, 37), " Select Previously Downloaded Font? N");
    EXPECT_EQ(attr(18, 11), 31);
    EXPECT_EQ(printerBytes(), "\x1B" "E" "\x1B(10U");  // sent before the question

    // 'y' or 'Y' selects the soft font and widens labels to 35, even when Esc ends the answer.
    // Enter alone, or any other letter, keeps the resident font and width 29.
    struct Case {
        std::vector<int> answer;
        std::string fontCommand;
        int labelWidth;
    } cases[] = {
        {{'y', keys::Enter}, "\x1B(26X", 35},
        {{'Y', keys::Esc}, "\x1B(26X", 35},
        {{keys::Enter}, "\x1B(3@", 29},
        {{'q', keys::Enter}, "\x1B(3@", 29},
    };
    for (const Case& c : cases) {
        std::remove((dir.path() + "/printer.out").c_str());
        console.script.clear();
        console.pushKeys(c.answer);
        keys({'x'});  // the paper prompt
        ASSERT_TRUE(runJob(3));
        const std::string expected =
            "\x1B" "E" "\x1B(10U" + c.fontCommand + "\x1B&l1E" "\x1B&l 2 a 0 O" "\x1B&k 4 S";
        EXPECT_EQ(printerBytes().substr(0, expected.size()), expected);
        EXPECT_EQ(s.labelWidth, c.labelWidth);
        // Once answered, the question's window 7 is gone and the cursor is hidden.
        EXPECT_FALSE(windowOpen(s, 7));
        EXPECT_FALSE(console.screen.cursorVisible);
        closeWindow(s, 3);
    }
}

TEST_F(PrintMenuTest, PaperPromptWordings) {
    addRecords(1);
    // Items 1 and 12 ask for an envelope, items 3 and 15 for forms.
    struct Case {
        int item;
        const char* prompt;
    } cases[] = {
        {1, " Load Envelope & Ready Printer, Strike any key to Continue"},
        {12, " Load Envelope & Ready Printer, Strike any key to Continue"},
        {3, " Load Forms & Ready Printer, Strike any key to Continue"},
        {15, " Load Forms & Ready Printer, Strike any key to Continue"},
    };
    for (const Case& c : cases) {
        closeWindow(s, 3);
        EXPECT_FALSE(runJob(c.item));
        EXPECT_EQ(text(22, 4, 61), fitWidth(c.prompt, 61)) << c.item;
        EXPECT_EQ(attr(22, 4), 31);
        EXPECT_EQ(printerBytes().find("Name 1"), std::string::npos) << "nothing printed before the key";
    }
    // After the key the box says the job is running and stays for the main loop to close.
    closeWindow(s, 3);
    // Esc also counts as the key. After it, the box shows the progress message.
    keys({keys::Esc});
    EXPECT_TRUE(runJob(1));
    EXPECT_TRUE(windowOpen(s, 3));
    EXPECT_EQ(text(22, 4, 61), fitWidth(" Printing in Progress, Resume When Menu or Note Appears", 61));
}

}  // namespace
}  // namespace quorva
