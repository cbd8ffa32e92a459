/*
 * Returns the pinned date, else today's local date from the system clock.
 */
#include "platform/clock.h"

#include <ctime>

namespace quorva {

CalendarDate currentDate(const std::optional<CalendarDate>& fixed) {
    if (fixed) return *fixed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace quorva
