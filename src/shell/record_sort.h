#pragma once
// Sorting the records on one of their nine lines.

namespace quorva {

struct SessionState;

// Asks for the line; leaves window 1 open with the wait message.
void askSortLine(SessionState& s);
// Sorts on s.sortLine, reports an invalid line, closes window 1.
void sortRecords(SessionState& s);

}  // namespace quorva
