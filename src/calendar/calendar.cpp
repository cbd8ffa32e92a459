// Placeholder until this area is built.
#include "calendar/calendar.h"

#include "shell/session_state.h"

namespace quorva {

long dayNumber(int, int) { return 0; }
void openLargeWindow(SessionState&, std::string_view) {}
void showCalendar(SessionState&) {}

}  // namespace quorva
