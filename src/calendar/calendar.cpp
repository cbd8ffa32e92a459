/*
 * Draws the pop-up calendar: six month grids in the large window, starting one month before the
 * current month, with today's day marked. PgUp and PgDn move the view back or forward by six
 * months, and any other key closes the window. dayNumber supplies two values. Taken mod 7, it
 * gives the column of each month's first day. Subtracted from the next month's value, it gives the
 * month's length. The floor helpers keep both values right when counts are negative.
 */
#include "calendar/calendar.h"

#include <string>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "window/large_window.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/ui.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kLightGrey = 7, kBrightWhite = 15, kBlinkingWhite = 31, kBlue = 1;

// Each name is padded to 9 characters, so month m starts at offset 9 * (m - 1); September, at 72,
// fills all 9.
constexpr std::string_view kMonthNames =
    "January  February March    April    May      June     "
    "July     August   SeptemberOctober  November December ";

// Rounds towards minus infinity, as the day count's INT does for years before 1900.
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// Takes the sign of b, so floorMod(-3, 7) is 4 where -3 % 7 would give -3.
long floorMod(long a, long b) { return a - floorDiv(a, b) * b; }

// Pads on the left to two columns: 7 becomes " 7", and 12 stays "12".
std::string twoDigits(int day) {
    std::string text = std::to_string(day);
    return std::string(text.size() < 2 ? 2 - text.size() : 0, ' ') + text;
}

// One month block with its title at row top + 1 and its days from row top + 5.
void drawMonth(Ui& ui, int top, int left, int month, int year, bool centre, int today) {
    // The box takes rows top + 2 to top + 4, with the weekday header inside it; the title goes on
    // row top + 1 above it.
    setColour(ui, kLightGrey, kBlue);
    printAt(ui, top + 2, left, "\xC9" + std::string(22, '\xCD') + "\xBB");
    printAt(ui, top + 3, left, "\xBA" + std::string(22, ' ') + "\xBA");
    printAt(ui, top + 4, left, "\xD3" + std::string(22, '\xC4') + "\xBD");
    printAt(ui, top + 3, left + 2, "Mo Tu We Th Fr ");
    setColour(ui, kBrightWhite, kBlue);
    print(ui, "Sa Su");
    showCursor(ui, false);
    printAt(ui, top + 1, left + 5,
            std::string(kMonthNames.substr(static_cast<std::size_t>(9 * (month - 1)), 9)) + " " +
                signedNumber(year));

    const long first = dayNumber(month, year);
    // This is the column of the 1st, with Monday as 0. For January 2020, first is 43892, and 43892
    // mod 7 is 2, so the 1st falls under We.
    long weekday = floorMod(first, 7);
    int row = top + 5;
    locate(ui, row, left + 1 + 3 * static_cast<int>(weekday));
    // December wraps to January of the next year. For February 2020, 43952 - 43923 gives 29 days.
    const int nextMonth = month % 12 + 1;
    const long days = dayNumber(nextMonth, nextMonth == 1 ? year + 1 : year) - first;

    setColour(ui, kLightGrey, kBlue);
    for (int day = 1; day <= days; ++day) {
        // Columns 5 and 6 are Sa and Su.
        const bool weekend = weekday % 7 >= 5;
        // Only the block drawn with centre set marks today; the other five show that day number
        // like any other.
        setColour(ui, centre && day == today ? kBlinkingWhite : weekend ? kBrightWhite : kLightGrey, kBlue);
        print(ui, " " + twoDigits(day));
        ++weekday;
        // Each day takes 3 columns. After a Sunday, drawing moves down a row and back to the first
        // column.
        if (weekday % 7 == 0) locate(ui, ++row, left + 1);
    }
}

// Six months, the first being the one before `centreMonth`, three to a band.
void drawSixMonths(Ui& ui, int centreMonth, int centreYear, int today) {
    // January as the centre month starts the view at December of the year before.
    int month = centreMonth - 1, year = centreYear;
    if (month == 0) {
        month = 12;
        --year;
    }
    // Starting at -19, the first step lands on column 5, then 29 and 53. The fourth step reaches
    // 77, which is past 60, so the second band starts at row 13 and column 5.
    int top = 2, left = -19;
    for (int i = 0; i <= 5; ++i) {
        left += 24;
        if (left > 60) {
            top += 11;
            left = 5;
        }
        // The second block drawn (i == 1) is the centre month, the only one that marks today.
        drawMonth(ui, top, left, month, year, i == 1, today);
        month = month % 12 + 1;
        if (month == 1) ++year;
    }
}

}  // namespace

long dayNumber(int month, int year) {
    // January and February count as months 13 and 14 of the year before.
    const long mm = month > 2 ? month + 1 : month + 13;
    // For March 2020, mm is 4 and yy is 120, giving 43800 + 30 + 122 = 43952.
    const long yy = month > 2 ? static_cast<long>(year) - 1900 : static_cast<long>(year) - 1901;
    // INT(365.25 * yy) + INT(30.6 * mm), in whole numbers so 5 x 30.6 is exactly 153.
    return 365 * yy + floorDiv(yy, 4) + floorDiv(306 * mm, 10);
}

void showCalendar(Ui& ui, const DateSource& dates) {
    const CalendarDate date = currentDate(dates.fixedDate);
    openLargeWindow(ui, "PgUp / PgDn");
    int centreMonth = date.month, centreYear = date.year;
    const int today = date.day;
    for (;;) {
        drawSixMonths(ui, centreMonth, centreYear, today);
        const int key = readKeyCode(ui.console);
        clearWindow(ui, windowNumber::Large);
        // PgUp from March 2020 gives September 2019. PgDn from September 2020 gives March 2021.
        if (key == keys::PgUp) {
            if (centreMonth > 6) {
                centreMonth -= 6;
            } else {
                centreMonth += 6;
                --centreYear;
            }
        } else if (key == keys::PgDn) {
            if (centreMonth <= 6) {
                centreMonth += 6;
            } else {
                centreMonth -= 6;
                ++centreYear;
            }
        } else {
            break;
        }
    }
    closeWindow(ui, windowNumber::Large);
    colourNormal(ui);
}

}  // namespace quorva
