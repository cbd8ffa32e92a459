#pragma once
// The local system date; tests pin it to a fixed day.

#include <optional>

namespace quorva {

struct CalendarDate {
    int year = 1993;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// The fixed date when one is given, else today's local date.
CalendarDate currentDate(const std::optional<CalendarDate>& fixed);

// Where a session takes its date from: the clock, or a day a test pins.
struct DateSource {
    std::optional<CalendarDate> fixedDate;
};

}  // namespace quorva
