#pragma once
// The six-month calendar and the large window it shares with the note editor.

#include <string_view>

namespace quorva {

struct SessionState;

// Day count of day 0 of month m (1..12) of year y.
long dayNumber(int month, int year);
void openLargeWindow(SessionState& s, std::string_view title);
void showCalendar(SessionState& s);

}  // namespace quorva
