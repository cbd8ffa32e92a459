#pragma once
// The records of the open data file, numbered from 1, with room for
// recordLimit + 2 slots: two spare slots above the limit make the reads and
// copies one or two slots past the last record safe.

#include <vector>

#include "store/record.h"

namespace quorva {

struct SessionState;

struct RecordTable {
    std::vector<Record> slots;  // index 0 unused

    // A fresh table of `limit` + 2 slots, every byte zero.
    void reset(int limit) { slots.assign(static_cast<std::size_t>(limit) + 3, Record{}); }
    int capacity() const { return slots.empty() ? 0 : static_cast<int>(slots.size()) - 1; }
    Record& operator[](int k) { return slots.at(static_cast<std::size_t>(k)); }
    const Record& operator[](int k) const { return slots.at(static_cast<std::size_t>(k)); }
};

// Writes the blank record into slot currentRecord.
void blankRecord(SessionState& s);
// Keeps currentRecord within the limit, creates it blank past the end, then
// shows it (copies it into editRecord and redraws the record area).
void ensureCurrentRecord(SessionState& s);
// Main menu "Append Record".
void appendRecord(SessionState& s);
// Main menu "Insert Record": a blank record takes the current one's place.
void insertRecord(SessionState& s);
// Alert tone and "Max Records Reached" on the message line.
void maxRecordsMessage(SessionState& s);

}  // namespace quorva
