#pragma once
// The six-month pop-up calendar.

namespace quorva {

struct SessionState;

// Day count of day 0 of month m (1..12) of year y.
long dayNumber(int month, int year);
void showCalendar(SessionState& s);

}  // namespace quorva
