#pragma once
// The 2 x 4 phone list: two records to a row, a name line and line 5 of each.

#include <string>

namespace quorva {

struct SessionState;

void printPhoneList(SessionState& s, bool phoneListLaser);
// The title from "quorva.dfl" when it is longer than 20 bytes, else the built-in one.
std::string phoneListTitle(const SessionState& s);

}  // namespace quorva
