// Blank, appended and inserted records and the record limit.
#include "editor/record_area.h"
#include "files/file_results.h"
#include "records/record_commands.h"
#include "store/record_table.h"
#include "testkit.h"

namespace quorva {
namespace {

using namespace testkit;

class RecordTableTest : public SessionTest {
protected:
    // Resets the whole table to recordLimit slots before filling, so slots past count are default
    // records.
    void fill(int count) {
        s.records.reset(s.recordLimit);
        for (int k = 1; k <= count; ++k) s.records[k] = card({"Card " + std::to_string(k)});
        s.recordCount = count;
        s.currentRecord = 1;
    }
    // Nine characters are enough to hold "Card 1000".
    std::string name(int slot) { return std::string(s.records[slot].line(1).substr(0, 9)); }
};

// The table takes 1001 records: an append at 1000 adds a blank record 1001 and shows " 1001 1001"
// on row 8, and a further append only sounds an alert and shows the message on row 23.
TEST_F(RecordTableTest, AppendUpToTheLimitThenRefuse) {
    fill(1000);
    appendRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(s.currentRecord, 1001);
    EXPECT_EQ(s.records[1001], makeBlankRecord());
    EXPECT_EQ(s.editRecord, makeBlankRecord());
    EXPECT_EQ(text(8, 67, 13), " 1001 1001   ");
    EXPECT_EQ(console.alertTones(), 0);

    appendRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(s.currentRecord, 1001);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(23, 3, 19), "Max Records Reached");
    EXPECT_EQ(attr(23, 3), 0x7F);
}

// Insert shifts the current record and those after it up one slot and leaves the current number on
// the new blank record.
TEST_F(RecordTableTest, InsertPutsABlankRecordInThePlaceOfTheCurrentOne) {
    fill(1);
    insertRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 2);
    EXPECT_EQ(s.currentRecord, 1);
    EXPECT_EQ(s.records[1], makeBlankRecord());
    EXPECT_EQ(name(2), "Card 1   ");

    fill(5);
    s.currentRecord = 3;
    insertRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 6);
    EXPECT_EQ(name(2), "Card 2   ");
    EXPECT_EQ(s.records[3].line(3), kBlankMarker);
    EXPECT_EQ(name(4), "Card 3   ");
    EXPECT_EQ(name(6), "Card 5   ");
}

// At 1000 records an insert still succeeds and reaches the limit, and a second one is refused with
// an alert.
TEST_F(RecordTableTest, InsertAtTheLastPossibleCountUsesTheSpareSlots) {
    fill(1000);
    insertRecord(s, s, s);  // copies slot 1001 into 1002 on the way
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(name(1001), "Card 1000");
    insertRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(23, 3, 19), "Max Records Reached");
    EXPECT_EQ(s.records[1003], Record{}) << "the last spare slot is never written";

    // A save writes the full table from its slots, in order.
    ASSERT_TRUE(saveDataFile(s, s));
    const std::vector<Record> saved = readDataFile("ADDRESS.QVR");
    ASSERT_EQ(saved.size(), 1001u);
    // The blank record inserted at slot 1 is saved first.
    EXPECT_EQ(saved[0], makeBlankRecord());
    EXPECT_EQ(saved[1].line(1).substr(0, 6), "Card 1");
    EXPECT_EQ(saved[1000].line(1).substr(0, 9), "Card 1000");
}

// A current number one past the end appends a single blank record and shows its blank marker; a
// number inside the table only loads that record for editing.
TEST_F(RecordTableTest, EnsureCurrentRecordCreatesOneBlankPastTheEnd) {
    fill(3);
    s.currentRecord = 4;
    showCurrentRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 4);
    EXPECT_EQ(s.records[4], makeBlankRecord());
    EXPECT_EQ(s.editRecord, makeBlankRecord());
    EXPECT_EQ(text(10, 28, 35), kBlankMarker);

    s.currentRecord = 2;
    showCurrentRecord(s, s, s);
    EXPECT_EQ(s.recordCount, 4);
    EXPECT_EQ(s.editRecord, s.records[2]);
    EXPECT_EQ(console.alertTones(), 0);
}

// A number past the limit steps back to 1001; on a full table this sounds an alert, and on a table
// of 1000 it creates blank record 1001.
TEST_F(RecordTableTest, EnsureCurrentRecordStepsBackFromPastTheLimit) {
    fill(1001);
    s.currentRecord = 1002;
    showCurrentRecord(s, s, s);
    EXPECT_EQ(s.currentRecord, 1001);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(name(1001), "Card 1001");
    EXPECT_EQ(console.alertTones(), 1);
    EXPECT_EQ(text(23, 3, 19), "Max Records Reached");

    fill(1000);
    s.currentRecord = 1002;
    showCurrentRecord(s, s, s);
    EXPECT_EQ(s.currentRecord, 1001);
    EXPECT_EQ(s.recordCount, 1001);
    EXPECT_EQ(s.records[1001], makeBlankRecord());
}

}  // namespace
}  // namespace quorva
