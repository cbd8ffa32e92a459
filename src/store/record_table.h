#pragma once
// The records of the open data file, numbered from 1, with room for
// recordLimit + 2 slots: two spare slots above the limit make the reads and
// copies one or two slots past the last record safe.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "store/record.h"

namespace quorva {

struct CardFile;

class RecordTable {
public:
    // A fresh table of `limit` + 2 slots, every byte zero. The slots come
    // zeroed from the allocator (for a table of any size, pages the system
    // fills only when first touched): slots nobody uses cost no memory.
    void reset(int limit);
    int capacity() const { return slotCount_ == 0 ? 0 : static_cast<int>(slotCount_) - 1; }
    // Slot k, 0 (unused) to capacity(); any other k throws std::out_of_range.
    Record& operator[](int k) { return slots_[checkedSlot(k)]; }
    const Record& operator[](int k) const { return slots_[checkedSlot(k)]; }
    // The `count` records from slot `first` on, as the bytes they are on
    // disk: the slots lie one after another.
    std::string_view bytes(int first, int count) const;
    std::span<char> bytes(int first, int count);

private:
    struct FreeSlots {
        void operator()(Record* slots) const { std::free(slots); }
    };
    std::size_t checkedSlot(int k) const {
        if (k < 0 || static_cast<std::size_t>(k) >= slotCount_) throwOutsideTable(k, 1);
        return static_cast<std::size_t>(k);
    }
    [[noreturn]] static void throwOutsideTable(int first, int count);
    std::size_t checkedRun(int first, int count) const;

    std::unique_ptr<Record[], FreeSlots> slots_;  // index 0 unused
    std::size_t slotCount_ = 0;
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
// The records of slots `slot` and `slot` + 1 change places.
void exchangeRecords(CardFile& file, int slot);

}  // namespace quorva
