/*
 * Allocates the record table and changes the open card file's records through it. RecordTable
 * holds one calloc'd block of zeroed slots, released with free, and checks every slot index and
 * byte run it hands out, throwing std::out_of_range outside it. The free functions move records,
 * currentRecord and recordCount in the CardFile within recordLimit, and report each card added or
 * exchanged to the card sync.
 */
#include "store/record_table.h"

#include <new>
#include <utility>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "store/card_file.h"
#include "store/card_sync.h"

namespace quorva {

// Record is a trivially copyable aggregate: calloc's zeroed bytes are records
// of zero bytes, and nothing needs destroying before free.
static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);

void RecordTable::reset(int limit) {
    // A limit of 100 gives 103 slots, so capacity() is 102; a negative limit is taken as 0, giving
    // 3 slots.
    const std::size_t count = static_cast<std::size_t>(limit < 0 ? 0 : limit) + 3;
    slots_.reset();  // the old table's memory goes back first: at most one table is held
    slotCount_ = 0;
    slots_.reset(static_cast<Record*>(std::calloc(count, sizeof(Record))));
    // When calloc fails, slotCount_ is still 0, so capacity() is 0 and every later access throws.
    if (!slots_) throw std::bad_alloc();
    slotCount_ = count;
}

void RecordTable::throwOutsideTable(int first, int count) {
    throw std::out_of_range("record slots " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
                            " outside the table");
}

// The sum is taken in size_t so first + count cannot overflow int. With 103 slots, first 100 and
// count 3 (slots 100 to 102) pass, while count 4 throws.
std::size_t RecordTable::checkedRun(int first, int count) const {
    if (count < 0 || first < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > slotCount_)
        throwOutsideTable(first, count);
    return static_cast<std::size_t>(first);
}

std::string_view RecordTable::bytes(int first, int count) const {
    // An empty run is returned before any check, so any `first` is accepted with count 0.
    if (count == 0) return {};
    return {reinterpret_cast<const char*>(slots_.get() + checkedRun(first, count)),
            static_cast<std::size_t>(count) * kRecordSize};
}

std::span<char> RecordTable::bytes(int first, int count) {
    if (count == 0) return {};
    return {reinterpret_cast<char*>(slots_.get() + checkedRun(first, count)),
            static_cast<std::size_t>(count) * kRecordSize};
}

void blankRecord(CardFile& file) { file.records[file.currentRecord] = makeBlankRecord(); }

RecordRoom placeCurrentRecord(CardFile& file) {
    RecordRoom room = RecordRoom::Enough;
    // A current record one past the limit is taken back onto the limit, and the caller learns that
    // the limit was reached.
    if (file.currentRecord == file.recordLimit + 1) {
        room = RecordRoom::LimitReached;
        --file.currentRecord;
    }
    if (file.currentRecord > file.recordCount) {
        // With recordCount 5 and currentRecord 8, the sync is told of 3 cards from slot 6, the
        // count becomes 8, and slot 8 is blanked.
        syncCardsAdded(file, file.recordCount + 1, file.currentRecord - file.recordCount);
        file.recordCount = file.currentRecord;
        blankRecord(file);
    }
    return room;
}

RecordRoom appendBlankRecord(CardFile& file) {
    // The limit is checked before anything changes, so a full table is left exactly as it was.
    if (file.recordCount >= file.recordLimit) return RecordRoom::LimitReached;
    ++file.recordCount;
    file.currentRecord = file.recordCount;
    blankRecord(file);
    syncCardsAdded(file, file.recordCount, 1);
    return RecordRoom::Enough;
}

RecordRoom insertBlankRecord(CardFile& file) {
    if (file.recordCount >= file.recordLimit) return RecordRoom::LimitReached;
    // Starts one slot above the last record; the table's spare slots take the overflow.
    for (int k = file.recordCount + 1; k >= file.currentRecord; --k) file.records[k + 1] = file.records[k];
    blankRecord(file);
    ++file.recordCount;
    syncCardsAdded(file, file.currentRecord, 1);
    return RecordRoom::Enough;
}

void exchangeRecords(CardFile& file, int slot) {
    // operator[] checks both slots before the swap, so a slot past capacity() throws with nothing
    // exchanged.
    std::swap(file.records[slot], file.records[slot + 1]);
    syncCardsExchanged(file, slot);
}

}  // namespace quorva
