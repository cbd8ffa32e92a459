/*
 * Tests the calendar popup and the dayNumber arithmetic it is built on. Two local helpers turn
 * dayNumber into a weekday and a month length, which are checked against known months, against
 * std::chrono for 1901 to 2099, and for range only in far years. CalendarTest runs showCalendar
 * against a scripted key queue and reads the six month blocks, their titles and their attributes
 * off the headless screen. Paging with PgUp and PgDn, closing on any other key, and opening with
 * F2 from the main menu are checked the same way.
 */
#include "calendar/calendar.h"

#include <chrono>

#include "testkit.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {
namespace {

using testkit::SessionTest;

int weekdayOfFirst(int month, int year) {
    // The double modulo keeps the weekday in 0..6 even when the day number is negative, as it is
    // for the far years tested below; dayNumber(3, 1900) = 122 gives 122 % 7 = 3.
    const long n = dayNumber(month, year);
    return static_cast<int>(((n % 7) + 7) % 7);
}

int monthLength(int month, int year) {
    // The length is the gap between this month's first day and the next month's first, with
    // December wrapping to January of the following year; for March 1900 that is 153 - 122 = 31.
    const int next = month % 12 + 1;
    return static_cast<int>(dayNumber(next, next == 1 ? year + 1 : year) - dayNumber(month, year));
}

TEST(DayNumber, KnownMonths) {
    struct Case {
        int month, year, weekday, length;
    };
    // weekday 0 = Monday
    const Case cases[] = {
        {3, 1993, 0, 31}, {2, 1993, 0, 28}, {2, 2000, 1, 29}, {1, 1994, 5, 31},
        {1, 1901, 1, 31}, {12, 2099, 1, 31}, {2, 2096, 2, 29}, {6, 1993, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        EXPECT_EQ(weekdayOfFirst(c.month, c.year), c.weekday);
        EXPECT_EQ(monthLength(c.month, c.year), c.length);
    }
    EXPECT_EQ(dayNumber(3, 1900), 122);  // 30.6 x 4 rounds down to 122, not 122.39...
    EXPECT_EQ(dayNumber(4, 1900), 153);  // 5 x 30.6 is exactly 153
}

TEST(DayNumber, AgreesWithTheCivilCalendarFrom1901To2099) {
    using namespace std::chrono;
    for (int y = 1901; y <= 2099; ++y)
        for (int m = 1; m <= 12; ++m) {
            const year_month_day first{year{y}, month{static_cast<unsigned>(m)}, day{1}};
            // iso_encoding counts Monday as 1 and Sunday as 7, so subtracting 1 matches the 0 =
            // Monday numbering used by weekdayOfFirst.
            const int expectedWeekday = static_cast<int>(weekday{sys_days{first}}.iso_encoding()) - 1;
            const int expectedLength =
                static_cast<int>(unsigned{year_month_day_last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}}.day()});
            // ASSERT rather than EXPECT stops at the first bad month instead of reporting
            // thousands of failures.
            ASSERT_EQ(weekdayOfFirst(m, y), expectedWeekday) << m << "/" << y;
            ASSERT_EQ(monthLength(m, y), expectedLength) << m << "/" << y;
        }
}

TEST(DayNumber, FarYearsStayFiniteAndOrdered) {
    // Outside 1901 to 2099 only the ranges are checked, not the exact weekday or length.
    for (int y : {-30000, 0, 1, 1899, 1900, 2100, 9999, 40000}) {
        SCOPED_TRACE(y);
        for (int m = 1; m <= 12; ++m) {
            const int length = monthLength(m, y);
            EXPECT_GE(length, 28);
            EXPECT_LE(length, 31);
            const int w = weekdayOfFirst(m, y);
            EXPECT_GE(w, 0);
            EXPECT_LE(w, 6);
        }
    }
}

// A month's title line: the name padded to nine characters, a blank, and the year after its sign blank.
std::string heading(const std::string& name, int year) {
    // For "June" this pads with five blanks, so 4 + 5 + 2 + 4 = 15 characters, the width title()
    // reads.
    return name + std::string(9 - name.size(), ' ') + "  " + std::to_string(year);
}

class CalendarTest : public SessionTest {
protected:
    // Runs the calendar until the key script is used up (the calendar then stays open).
    void runCalendar() {
        try {
            // The calendar waits for keys; when the script runs out it throws ScriptEnd, which is
            // swallowed so the screen can be inspected with the calendar still drawn.
            showCalendar(s, s);
        } catch (const ScriptEnd&) {
        }
    }
    // Band 0 is the top row of three months and band 1 the bottom row; each block is 24 columns
    // wide, so position 2 reads its title from column 58.
    std::string title(int band, int position) const { return text(band == 0 ? 3 : 14, 10 + 24 * position, 15); }
};

TEST_F(CalendarTest, JuneShowsMayToOctoberWithTodayBlinking) {
    runCalendar();
    EXPECT_EQ(text(2, 2, 77), "\xDA" + std::string(30, '\xC4') + "\xB4 PgUp / PgDn \xC3" + std::string(30, '\xC4') + "\xBF");
    EXPECT_EQ(title(0, 0), heading("May", 1993));
    EXPECT_EQ(title(0, 1), heading("June", 1993));
    EXPECT_EQ(title(0, 2), heading("July", 1993));
    EXPECT_EQ(title(1, 0), heading("August", 1993));
    EXPECT_EQ(title(1, 1), heading("September", 1993));
    EXPECT_EQ(title(1, 2), heading("October", 1993));

    // June 1993 starts on a Tuesday; its block starts at column 29.
    const char* june[] = {
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
        "\xBA Mo Tu We Th Fr Sa Su \xBA",
        "\xD3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBD",
        "      1  2  3  4  5  6  ",
        "   7  8  9 10 11 12 13  ",
        "  14 15 16 17 18 19 20  ",
        "  21 22 23 24 25 26 27  ",
        "  28 29 30              ",
        "                        ",
    };
    // The nine lines are the box top, the weekday header, the rule under it and six week rows, the
    // last left blank for June.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(text(4 + i, 29, 24), june[i]) << i;

    // May 1993 starts on a Saturday and needs all six rows.
    EXPECT_EQ(text(7, 5, 24), "                  1  2  ");
    // Row 12 is the sixth week row, used only because May 1993 spreads over six weeks.
    EXPECT_EQ(text(12, 5, 24), "  31                    ");

    // Day 6 of June (a Sunday) blinks; the 5th (Saturday) is bright, the 4th light grey.
    EXPECT_EQ(attr(7, 49), 0x9F);
    EXPECT_EQ(attr(7, 50), 0x9F);
    EXPECT_EQ(attr(7, 46), 0x1F);
    EXPECT_EQ(attr(7, 43), 0x17);
    EXPECT_EQ(attr(5, 46), 0x1F);  // "Sa" in the header
    EXPECT_EQ(attr(5, 43), 0x17);  // "Fr"
    EXPECT_EQ(attr(3, 34), 0x1F);  // the title
    // The 6th of the other months does not blink.
    EXPECT_EQ(text(8, 15, 3), "  6");  // 6 May 1993, a Thursday
    EXPECT_EQ(attr(8, 17), 0x17);
}

TEST_F(CalendarTest, JanuaryStartsWithDecemberOfTheYearBefore) {
    // Moving today to January puts the previous year's December first in the top band.
    s.fixedDate = CalendarDate{1994, 1, 15};
    runCalendar();
    EXPECT_EQ(title(0, 0), heading("December", 1993));
    EXPECT_EQ(title(0, 1), heading("January", 1994));
    EXPECT_EQ(title(1, 2), heading("May", 1994));
    // 15 January 1994 is a Saturday in the third row.
    EXPECT_EQ(text(9, 45, 3), " 15");
    // Column 47 is the last digit of " 15", which starts at column 45.
    EXPECT_EQ(attr(9, 47), 0x9F);
}

TEST_F(CalendarTest, PagingMovesBySixMonths) {
    struct Case {
        CalendarDate date;
        int key;
        std::string first, centre, last;
    };
    const Case cases[] = {
        {{1993, 6, 6}, keys::PgDn, heading("November", 1993), heading("December", 1993), heading("April", 1994)},
        {{1994, 1, 15}, keys::PgUp, heading("June", 1993), heading("July", 1993), heading("November", 1993)},
        {{1993, 12, 1}, keys::PgDn, heading("May", 1994), heading("June", 1994), heading("October", 1994)},
        {{1993, 7, 1}, keys::PgUp, heading("December", 1992), heading("January", 1993), heading("May", 1993)},
        {{1993, 6, 1}, keys::PgUp, heading("November", 1992), heading("December", 1992), heading("April", 1993)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        s.fixedDate = c.date;
        // Each case gets a single paging key and then runs until the script ends.
        keys({c.key});
        runCalendar();
        EXPECT_EQ(title(0, 0), c.first);
        EXPECT_EQ(title(0, 1), c.centre);
        EXPECT_EQ(title(1, 2), c.last);
        // Closing window 6 lets the next case open a fresh calendar.
        closeWindow(s, 6);
    }
}

TEST_F(CalendarTest, TodayBlinksInTheCentreMonthAfterPagingUnlessItIsTooShort) {
    s.fixedDate = CalendarDate{1993, 8, 31};
    keys({keys::PgDn});  // February 1994 in the centre: no 31st
    runCalendar();
    EXPECT_EQ(title(0, 1), heading("February", 1994));
    // With no 31st in February, no cell anywhere inside the frame may carry the blinking
    // attribute.
    for (int r = 3; r <= 23; ++r)
        for (int c = 3; c <= 77; ++c) ASSERT_NE(attr(r, c), 0x9F) << r << "," << c;
    closeWindow(s, 6);

    keys({keys::PgDn, keys::PgDn});  // on to August 1994: the 31st is a Wednesday
    runCalendar();
    EXPECT_EQ(title(0, 1), heading("August", 1994));
    // Today's day number follows the centre month after paging, so the 31st blinks again in
    // August.
    EXPECT_EQ(text(11, 36, 3), " 31");
    EXPECT_EQ(attr(11, 38), 0x9F);
}

TEST_F(CalendarTest, AnyOtherKeyClosesAndRestoresTheScreen) {
    setColour(s, 14, 3);
    printAt(s, 10, 10, "underneath");
    const Screen before = console.screen;
    keys({keys::PgDn, keys::PgUp, 'x'});
    showCalendar(s, s);
    // The cells under the calendar, including the text printed before it, come back unchanged once
    // the calendar closes.
    EXPECT_EQ(console.screen.cells, before.cells);
    EXPECT_FALSE(windowOpen(s, 6));
    // The text colour ends at 0x70, not at the 14-on-3 colour set before the calendar opened.
    EXPECT_EQ(s.textColour, 0x70);
}

TEST_F(CalendarTest, F2InTheMainMenuOpensItAndAnyKeyReturns) {
    keys({keys::F2});
    runProgram();
    EXPECT_EQ(title(0, 1), heading("June", 1993));

    closeWindow(s, 6);
    // Enter closes the calendar, and the program then carries on, so the June title no longer
    // shows.
    keys({keys::F2, keys::Enter});
    resume();
    EXPECT_FALSE(windowOpen(s, 6));
    EXPECT_NE(title(0, 1), heading("June", 1993));
}

}  // namespace
}  // namespace quorva
