#pragma once
// A session with a few cards in the table and the printer writing to a
// scratch file, plus builders for the bytes a printer should receive.

#include <string>
#include <vector>

#include "print/laser_setup.h"
#include "print/print_dispatch.h"
#include "testkit.h"
#include "window/window_layer.h"

namespace quorva::testkit {

inline const std::string ESC = "\x1B";
inline const std::string CRLF = "\r\n";
inline const std::string FF = "\x0C";

// Laser set-up bytes without the soft-font question.
inline std::string laserSetUpBytes(int pageSize, int orientation, int pitch) {
    return ESC + "E" + ESC + "(10U" + ESC + "&l1E" + ESC + "&l " + std::to_string(pageSize) + " a " +
           std::to_string(orientation) + " O" + ESC + "&k " + std::to_string(pitch) + " S";
}
inline std::string portraitSetUp() { return laserSetUpBytes(2, 0, 4); }

// Record k's line n reads e.g. "Name 7" padded to 35 characters.
inline std::string field(const std::string& text) { return fitWidth(text, kLineWidth); }
inline std::string lineOf(int k, int n) {
    static const char* const kinds[] = {"", "Name ", "Street ", "Town ", "Notes ", "Phone "};
    return field(std::string(kinds[n]) + std::to_string(k));
}

class PrintTest : public SessionTest {
protected:
    PrintTest() {
        s.records.reset(s.recordLimit);
        initWindowLayer(s, 5);
    }

    void addRecords(int count) {
        for (int k = 1; k <= count; ++k) {
            Record& record = s.records[k];
            for (int n = 1; n <= kRecordLines; ++n) record.setLine(n, lineOf(k, n));
            for (int m = 1; m <= kMemoLines; ++m) record.setMemo(m, "Memo " + std::to_string(m));
            record.setNoteLink(kBlankNoteLink);
        }
        s.recordCount = count;
        s.currentRecord = 1;
        s.editRecord = s.records[1];
    }

    // Runs the job of a Print Menu item with the queued keys; false when it
    // stopped waiting for a key the script did not give.
    bool runJob(int item) {
        try {
            runPrintJob({.ui = s, .job = s, .cards = s, .editRecord = s.editRecord, .menus = s, .dates = s},
                        PrintItem{item});
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }

    std::string windowText(int row) const { return text(row, 4, 61); }
};

// Counts the non-overlapping occurrences of `needle`.
inline int countOf(const std::string& haystack, const std::string& needle) {
    int count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

}  // namespace quorva::testkit
