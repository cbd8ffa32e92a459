#include "shell/record_sort.h"

#include <string>

#include "platform/ascii_case.h"
#include "shell/session_state.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"
#include "platform/key_codes.h"
#include "window/field_input.h"

namespace quorva {

namespace {

struct SortKey {
    int offset;
    int width;
};

// Lines 1-5 are the record lines, 6-9 the memo lines.
SortKey keyOfLine(char line) {
    const int n = line - '0';
    if (n <= kRecordLines) return {(n - 1) * kLineWidth, kLineWidth};
    return {kRecordLines * kLineWidth + (n - kRecordLines - 1) * kMemoWidth, kMemoWidth};
}

unsigned char folded(char ch) { return static_cast<unsigned char>(upperAscii(ch)); }

// Compares the keys in place, a-z folded to A-Z, by character code.
bool keyGreater(const Record& a, const Record& b, SortKey key) {
    for (int i = key.offset; i < key.offset + key.width; ++i) {
        const unsigned char x = folded(a.bytes[static_cast<std::size_t>(i)]);
        const unsigned char y = folded(b.bytes[static_cast<std::size_t>(i)]);
        if (x != y) return x > y;
    }
    return false;
}

// The progress count as numberText prints it (" 12 "), followed by a line end.
// Written straight into the cell buffer: it changes at every exchange.
void showProgress(SessionState& s, int k) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + k % 10);
        k /= 10;
    } while (k > 0);
    Screen& screen = s.console.screen;
    int column = 44;
    screen.at(17, column++) = Cell{' ', s.textColour};
    while (length > 0) screen.at(17, column++) = Cell{static_cast<std::uint8_t>(digits[--length]), s.textColour};
    screen.at(17, column) = Cell{' ', s.textColour};
    locate(s, 19, 1);
    s.console.progress();
}

bool validLine(const std::string& line) { return line.size() == 1 && line[0] >= '1' && line[0] <= '9'; }

}  // namespace

void askSortLine(SessionState& s) {
    openWindow(s, windowNumber::Prompt, {10, 17, 59, 19}, {Border::Single, s.menuColour}, "Records 1-5, Memos 6-9");
    printInWindow(s, windowNumber::Prompt, " Which line should we sort on? (1 to 9): ");
    std::string answer = " ";
    // Enter or Esc alike: whatever is in the field is the answer.
    fieldInput(s, windowNumber::Prompt, answer, {fieldOptions::ShortAnswer, {keys::Esc}});
    s.sortLine = answer;
    clearWindow(s, windowNumber::Prompt);
    printInWindow(s, windowNumber::Prompt, " PLEASE WAIT, SORT IN PROGRESS");
    showCursor(s, false);
}

void sortRecords(SessionState& s) {
    if (validLine(s.sortLine)) {
        const SortKey key = keyOfLine(s.sortLine[0]);
        // Neighbours change places only when strictly out of order, so equal keys keep their order.
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int k = 1; k <= s.recordCount - 1; ++k) {
                if (!keyGreater(s.records[k], s.records[k + 1], key)) continue;
                exchangeRecords(s, k);
                exchanged = true;
                showProgress(s, k);
            }
        }
    } else {
        showError(s, "  Sort On 1-9 Only ");
    }
    closeWindow(s, windowNumber::Prompt);
    colourNormal(s);
}

}  // namespace quorva
