/*
 * Asks terminfo whether the terminal named by TERM can address the cursor and is not a hardcopy
 * device, frees the loaded entry, and throws when either test fails.
 */
#include "platform/terminal_suitability.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quorva {

void refuseUnsuitableTerminal(int outputFd) {
    int error = 0;
    if (setupterm(nullptr, outputFd, &error) != OK) return;
    const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
    // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
    // capability; either one means the cursor cannot be placed.
    const bool canAddress = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    const bool hardcopy = tigetflag(const_cast<char*>("hc")) > 0;
    del_curterm(cur_term);
    if (canAddress && !hardcopy) return;
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("TERM=") + (type != nullptr ? type : "") +
                             " cannot place the cursor; a full-screen terminal is needed");
}

}  // namespace quorva
