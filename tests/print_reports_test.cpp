/*
 * Checks the bytes that the contents listing and the two-column phone list send to the printer.
 * Each test fills the session table with generated cards through the PrintTest fixture, queues the
 * keys a user would press, runs one Print Menu item and compares the scratch printer file with
 * strings built from the header, block and entry helpers below. In these tests items 2 and 4 give
 * laser output, which ends with ESC E, and items 15 and 16 give dot-matrix output, which ends with
 * a form feed. The phone list title is also read from a default file in the working directory,
 * which the tests write and remove.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/files.h"
#include "print/phone_list.h"
#include "print_support.h"

namespace quorva {
namespace {

using namespace testkit;

// The page number is followed by one space and three CRLFs, so header(1) is exactly 80 bytes: 72
// before the number, "1", a space and six line-break bytes.
std::string header(int page) {
    return "    Contents Listing of: ADDRESS.QVR   Printed on: 06/06/93    Page_#:  " + std::to_string(page) + " " +
           CRLF + CRLF + CRLF;
}

std::string block(int k) {
    std::string number = " " + std::to_string(k);
    // Pads the number field to five characters, so 7 gives " 7   " and 1000 gives " 1000" with no
    // padding left.
    number.resize(5, ' ');
    return "    " + lineOf(k, 1) + "   " + lineOf(k, 4) + "  " + CRLF + "    " + lineOf(k, 2) + "   " + lineOf(k, 5) +
           "  " + CRLF + "    " + lineOf(k, 3) + "  " + std::string(19, ' ') + number + "     " + CRLF + CRLF;
}

const std::string kBanner = "                **** End of Quorva Listing of ADDRESS.QVR ****\r\n";

class ListingTest : public PrintTest {
protected:
    std::string listing(int item, int records) {
        // The printer port appends to a file target, so the old output is removed to make
        // printerBytes() return this job alone.
        std::remove((dir.path() + "/printer.out").c_str());
        // Closes window 3 so that repeated runs in one test start from the same screen state.
        closeWindow(s, 3);
        addRecords(records);
        // Answers the paper prompt.
        keys({keys::Enter});
        EXPECT_TRUE(runJob(item));
        return printerBytes();
    }
};

TEST_F(ListingTest, OneRecordOnEachPrinter) {
    // The page counter is preset to 7 to show that a listing resets it; the last check sees it
    // back at 1.
    s.listingPage = 7;  // the dispatch starts every listing at page 1
    // The laser listing adds margin codes after the set-up and two CRLFs before the banner, while
    // the dot-matrix one starts with ESC ":" and has only one.
    EXPECT_EQ(listing(2, 1), portraitSetUp() + ESC + "&a1l&a255M" + header(1) + block(1) + CRLF + CRLF + kBanner + ESC + "E");
    EXPECT_EQ(listing(15, 1), ESC + ":" + header(1) + block(1) + CRLF + kBanner + FF);
    EXPECT_EQ(s.listingPage, 1);
}

TEST_F(ListingTest, FullLineFieldsAndTheHeaderLayout) {
    addRecords(1);
    s.records[1].setLine(1, std::string(35, 'W'));
    keys({keys::Enter});
    ASSERT_TRUE(runJob(15));
    const std::string bytes = printerBytes();
    // Skips the two bytes of ESC ":" so the 80 bytes compared are exactly header(1).
    EXPECT_EQ(bytes.substr(2, 80),
              "    Contents Listing of: ADDRESS.QVR   Printed on: 06/06/93    Page_#:  1 \r\n\r\n\r\n");
    EXPECT_NE(bytes.find("    " + std::string(35, 'W') + "   " + lineOf(1, 4)), std::string::npos);
}

TEST_F(ListingTest, PagesOfFourteenRecords) {
    {
        // A page holds 14 records, so a full page is followed by the next page's header even when
        // no record follows it.
        SCOPED_TRACE("14 records: page 2's header comes after the filler, then the closing lines");
        const std::string bytes = listing(2, 14);
        EXPECT_EQ(countOf(bytes, "Contents Listing of"), 2);
        const std::string tail = block(14) + CRLF + header(2) + CRLF + CRLF + kBanner + ESC + "E";
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    }
    {
        SCOPED_TRACE("15 records on the dot-matrix printer: seven filler lines, record 15 alone on page 2");
        const std::string bytes = listing(15, 15);
        const std::string tail =
            block(14) + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + header(2) + block(15) +
            CRLF + kBanner + FF;
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        EXPECT_EQ(countOf(bytes, "Contents Listing of"), 2);
    }
    {
        SCOPED_TRACE("28 records give three headers");
        const std::string bytes = listing(2, 28);
        EXPECT_EQ(countOf(bytes, "Contents Listing of"), 3);
        EXPECT_NE(bytes.find(header(3) + CRLF + CRLF + kBanner), std::string::npos);
    }
    {
        SCOPED_TRACE("a four-digit record number fills its field");
        // 1000 records over pages of 14 need 72 pages: 71 full pages hold 994 records and records
        // 995 to 1000 fall on page 72.
        const std::string bytes = listing(15, 1000);
        EXPECT_NE(bytes.find(lineOf(1000, 3) + "  " + std::string(19, ' ') + " 1000     \r\n"), std::string::npos);
        EXPECT_NE(bytes.find(header(72)), std::string::npos);
    }
}

class PhoneListTest : public PrintTest {
protected:
    static std::string entry(int k, int nameLine = 1) {
        // Cuts the name line to 32 characters and the phone line to 12, so each entry is 44
        // characters wide, the width of kNoEntry that fills an empty right column.
        return lineOf(k, nameLine).substr(0, 32) + lineOf(k, 5).substr(0, 12);
    }
    const std::string kBuiltInTitle = "Quorva 2 x 4 List: ADDRESS.QVR (Field 1 or 2 & Field 5)";
    const std::string kNoEntry = std::string(44, ' ');
};

// Here a 21-byte file gives its own title while the 20-byte one and the bare prefix give the
// built-in one, and text past 50 characters is cut off.
TEST_F(PhoneListTest, TitleFromTheDefaultFile) {
    struct Case {
        const char* content;
        std::string title;
    } cases[] = {
        {"ADDRESS My Phone List\r\n", "My Phone List"},
        {"ADDRESS My Phone List", "My Phone List"},
        {"ADDRESS 123456789012", kBuiltInTitle},  // exactly 20 bytes
        {"ADDRESS ", kBuiltInTitle},
        {"ADDRESS 12345678901234567890123456789012345678901234567890TOO LONG\r\n",
         "12345678901234567890123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        writeFile("quorva.dfl", c.content);
        EXPECT_EQ(phoneListTitle(s.dataFileName), c.title) << c.content;
    }
    // With no default file the built-in title is used and an empty quorva.dfl is created.
    std::remove("quorva.dfl");
    EXPECT_EQ(phoneListTitle(s.dataFileName), kBuiltInTitle);
    EXPECT_TRUE(fileExists("quorva.dfl"));
    EXPECT_EQ(readWholeFile("quorva.dfl"), "");
}

TEST_F(PhoneListTest, OneRecordOnTheLaser) {
    addRecords(1);
    writeFile("quorva.dfl", "ADDRESS My Phone List\r\n");
    keys({keys::Enter});
    ASSERT_TRUE(runJob(4));
    EXPECT_EQ(printerBytes(), portraitSetUp() + std::string(20, ' ') + "My Phone List" + CRLF + CRLF + entry(1) + " | " +
                                  kNoEntry + CRLF + ESC + "E");
}

TEST_F(PhoneListTest, NameLineIsLineTwoWhenTheFirstRecordStartsWithFiveDigits) {
    struct Case {
        const char* firstLine;
        int nameLine;
    } cases[] = {{"12345 Main Street", 2}, {"1234A Main Street", 1}, {"12 - 4", 2}, {"     ", 2}, {"@@@@@", 2},
                 {"Anna", 1}};
    for (const Case& c : cases) {
        std::remove((dir.path() + "/printer.out").c_str());
        closeWindow(s, 3);
        addRecords(2);
        s.records[1].setLine(1, c.firstLine);
        keys({keys::Enter});
        ASSERT_TRUE(runJob(16));
        const std::string first = c.nameLine == 1 ? field(c.firstLine).substr(0, 32) : lineOf(1, 2).substr(0, 32);
        const std::string rows = first + lineOf(1, 5).substr(0, 12) + " | " + kNoEntry + CRLF + entry(2, c.nameLine) +
                                 " | " + kNoEntry + CRLF;
        EXPECT_EQ(printerBytes(), ESC + ":" + std::string(20, ' ') + kBuiltInTitle + CRLF + CRLF + rows + FF)
            << c.firstLine;
    }
}

// A page holds 55 rows, with record r on the left and r + 55 on the right, so page 1 takes 110
// records and record 111 sits alone on page 2; slot 112 lies past recordCount and must not print.
TEST_F(PhoneListTest, HundredAndElevenRecordsOverTwoPages) {
    addRecords(111);
    s.records[112] = card({"Deleted Person", "", "", "", "555-0000"});  // a stale slot past the end
    keys({keys::Enter});
    ASSERT_TRUE(runJob(16));
    std::string expected = ESC + ":" + std::string(20, ' ') + kBuiltInTitle + CRLF + CRLF;
    for (int r = 1; r <= 55; ++r) expected += entry(r) + " | " + entry(r + 55) + CRLF;
    expected += FF + std::string(20, ' ') + kBuiltInTitle + CRLF + CRLF + entry(111) + " | " + kNoEntry + CRLF + FF;
    EXPECT_EQ(printerBytes(), expected);
}

// The last check shows that all 11 records of page 10 fall in the left column, because the right
// column starts 55 records after the left one; the laser separates its ten pages with nine form
// feeds and ends with ESC E.
TEST_F(PhoneListTest, FullTableNeverReadsPastItsRoom) {
    addRecords(s.recordLimit);
    keys({keys::Enter});
    ASSERT_TRUE(runJob(4));
    const std::string bytes = printerBytes();
    EXPECT_EQ(countOf(bytes, FF), 9);  // ten pages
    const std::string last = entry(1001) + " | " + kNoEntry + CRLF + ESC + "E";
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
    EXPECT_EQ(console.alertTones(), 0);
}

}  // namespace
}  // namespace quorva
