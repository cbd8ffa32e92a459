#pragma once
// The field and record copy buffers, and the date stamp.

namespace quorva {

struct SessionState;

void showFieldBuffer(SessionState& s);
void showRecordBuffer(SessionState& s);
void markLine(SessionState& s);                 // Alt+L
void copyLine(SessionState& s);                 // Alt+C
void bufferRecord(SessionState& s, bool memo);  // Alt+B
void outputBuffer(SessionState& s, bool memo);  // Alt+O
void insertDate(SessionState& s);               // Alt+D

}  // namespace quorva
