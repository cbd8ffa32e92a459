#include "card_screen/record_area.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "card_screen/screen_frame.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"
#include "editor/memo_editor.h"

namespace quorva {

namespace {

// The title box shown wherever a card position has no record: five lines of 35 characters.
enum class TitleLine { TopEdge, Name, Inner, BottomEdge };

// Every variant covers 35 columns from column 28: a 9-space margin, 16 box or text characters and
// a 10-space tail. This fully overwrites one card line.
void printTitleLine(SessionState& s, int row, TitleLine line) {
    const std::string margin(9, ' ');
    const std::string tail(10, ' ');
    colourNormal(s);
    switch (line) {
        case TitleLine::TopEdge:
            printAt(s, row, 28, margin + "\xDA" + std::string(14, '\xC4') + "\xBF" + tail);
            break;
        case TitleLine::Name:
            printAt(s, row, 28, margin + "\xB3");
            colourBright(s);
            print(s, "Quorva    1.2c");
            colourNormal(s);
            print(s, "\xB3" + tail);
            break;
        case TitleLine::Inner:
            printAt(s, row, 28, margin + "\xB3" + std::string(14, ' ') + "\xB3" + tail);
            break;
        case TitleLine::BottomEdge:
            printAt(s, row, 28, margin + "\xC0" + std::string(14, '\xC4') + "\xD9" + tail);
            break;
    }
}

// A number right-aligned in 5 columns (sign space included), printed as a 7-column field.
std::string counterField(int value) {
    // Pads on the left to 5 columns, then on the right to 7, so "12" becomes "   12  ". Text
    // already 7 or more long is left as it is.
    std::string text = signedNumber(value);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    text.resize(std::max<std::size_t>(text.size(), 7), ' ');
    return text;
}

// Prints lines firstLine to lastLine of the stored record on consecutive rows from firstRow, at
// column 28.
void printRecordLines(SessionState& s, int record, int firstLine, int lastLine, int firstRow) {
    colourNormal(s);
    for (int n = firstLine; n <= lastLine; ++n) printAt(s, firstRow + n - firstLine, 28, s.records[record].line(n));
}

}  // namespace

void drawCardArrows(SessionState& s) {
    // Each call swaps colours 12 and 14 between the two arrow pairs, so two calls in a row restore
    // the first look.
    s.cardArrowToggle = !s.cardArrowToggle;
    const int upper = s.cardArrowToggle ? 12 : 14;
    const int lower = s.cardArrowToggle ? 14 : 12;
    setColour(s, upper, 11);
    printAt(s, 9, 26, "\x1A");
    setColour(s, upper, 1);
    printAt(s, 11, 64, "\x1B");
    setColour(s, lower, 11);
    printAt(s, 11, 26, "\x1A");
    setColour(s, lower, 1);
    printAt(s, 9, 64, "\x1B");
    colourNormal(s);
}

void drawRecordArea(SessionState& s) {
    colourNormal(s);
    // The current card is drawn from editRecord, the working copy, not from the stored slot.
    for (int n = 1; n <= kRecordLines; ++n) printAt(s, 7 + n, 28, s.editRecord.line(n));
    if (s.memoVisible) showMemo(s);

    colourBright(s);
    // The marker depends on the stored record's noteLink, not on editRecord.
    printAt(s, 15, 79, s.records[s.currentRecord].noteLink() > 9 ? "\xA5" : " ");
    colourNormal(s);

    // Both 7-column fields fit inside this 13-column blank. The field at 72 overwrites the last
    // two columns of the field at 67.
    printAt(s, 8, 67, std::string(13, ' '));
    printAt(s, 8, 67, counterField(s.currentRecord));
    printAt(s, 8, 72, counterField(s.recordCount));

    // With no records, the rows around the current card are left as they were.
    if (s.recordCount >= 1) {
        if (s.currentRecord > 1) {
            showCursor(s, false);
            printRecordLines(s, s.currentRecord - 1, 2, 5, 1);
        } else {
            printTitleLine(s, 1, TitleLine::Name);
            printTitleLine(s, 2, TitleLine::Inner);
            printTitleLine(s, 3, TitleLine::Inner);
            printTitleLine(s, 4, TitleLine::BottomEdge);
        }

        drawCardArrows(s);

        if (s.currentRecord + 1 <= s.recordCount) {
            printRecordLines(s, s.currentRecord + 1, 1, 5, 16);
        } else {
            printTitleLine(s, 16, TitleLine::TopEdge);
            printTitleLine(s, 17, TitleLine::Name);
            printTitleLine(s, 18, TitleLine::Inner);
            printTitleLine(s, 19, TitleLine::Inner);
            printTitleLine(s, 20, TitleLine::BottomEdge);
        }

        // Only two lines of the card two ahead fit, on the last screen rows 24 and 25.
        if (s.currentRecord + 2 <= s.recordCount) {
            printRecordLines(s, s.currentRecord + 2, 1, 2, 24);
        } else {
            printTitleLine(s, 24, TitleLine::TopEdge);
            printTitleLine(s, 25, TitleLine::Name);
        }
    }
    colourNormal(s);
    locate(s, 1, 1);
    showCursor(s, false);
}

void showRecordScreen(SessionState& s) {
    // Any changes held in editRecord are replaced by the stored card.
    s.editRecord = s.records[s.currentRecord];
    drawRecordArea(s);
}

}  // namespace quorva
