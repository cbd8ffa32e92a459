#pragma once
// The Search Menu: text search, first and last record, find by number.

namespace quorva {

struct SessionState;

void searchMenu(SessionState& s);
void askSearchText(SessionState& s);
void searchForward(SessionState& s);
void findRecordNumber(SessionState& s);

}  // namespace quorva
