#pragma once
// The six-month pop-up calendar.

namespace quorva {

struct DateSource;
struct Ui;

// Day count of day 0 of month m (1..12) of year y.
long dayNumber(int month, int year);
void showCalendar(Ui& ui, const DateSource& dates);

}  // namespace quorva
