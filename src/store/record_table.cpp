#include "store/record_table.h"

#include "store/card_file.h"

namespace quorva {

void blankRecord(CardFile& file) { file.records[file.currentRecord] = makeBlankRecord(); }

RecordRoom placeCurrentRecord(CardFile& file) {
    RecordRoom room = RecordRoom::Enough;
    if (file.currentRecord == file.recordLimit + 1) {
        room = RecordRoom::LimitReached;
        --file.currentRecord;
    }
    if (file.currentRecord > file.recordCount) {
        file.recordCount = file.currentRecord;
        blankRecord(file);
    }
    return room;
}

RecordRoom appendBlankRecord(CardFile& file) {
    if (file.recordCount >= file.recordLimit) return RecordRoom::LimitReached;
    ++file.recordCount;
    file.currentRecord = file.recordCount;
    blankRecord(file);
    return RecordRoom::Enough;
}

RecordRoom insertBlankRecord(CardFile& file) {
    if (file.recordCount >= file.recordLimit) return RecordRoom::LimitReached;
    // Starts one slot above the last record; the table's spare slots take the overflow.
    for (int k = file.recordCount + 1; k >= file.currentRecord; --k) file.records[k + 1] = file.records[k];
    blankRecord(file);
    ++file.recordCount;
    return RecordRoom::Enough;
}

}  // namespace quorva
