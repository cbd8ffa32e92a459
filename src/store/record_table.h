#pragma once
// The records of the open data file, numbered from 1, with room for
// recordLimit + 2 slots: two spare slots above the limit make the reads and
// copies one or two slots past the last record safe.

#include <vector>

#include "store/record.h"

namespace quorva {

struct CardFile;

struct RecordTable {
    std::vector<Record> slots;  // index 0 unused

    // A fresh table of `limit` + 2 slots, every byte zero.
    void reset(int limit) { slots.assign(static_cast<std::size_t>(limit) + 3, Record{}); }
    int capacity() const { return slots.empty() ? 0 : static_cast<int>(slots.size()) - 1; }
    Record& operator[](int k) { return slots.at(static_cast<std::size_t>(k)); }
    const Record& operator[](int k) const { return slots.at(static_cast<std::size_t>(k)); }
};

// Whether the table had room for what was asked of it.
enum class RecordRoom { Enough, LimitReached };

// Writes the blank record into slot currentRecord.
void blankRecord(CardFile& file);
// Keeps currentRecord within the limit (one past it is taken back: LimitReached)
// and creates it blank when it lies past the last record.
RecordRoom placeCurrentRecord(CardFile& file);
// A blank record after the last one becomes the current record.
RecordRoom appendBlankRecord(CardFile& file);
// A blank record takes the current one's place; the later records move down.
RecordRoom insertBlankRecord(CardFile& file);

}  // namespace quorva
