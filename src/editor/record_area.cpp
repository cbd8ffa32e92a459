#include "editor/record_area.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/screen_frame.h"
#include "editor/editor_state.h"
#include "editor/memo_box.h"
#include "store/card_file.h"
#include "store/record_table.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

// The title box shown wherever a card position has no record: five lines of 35 characters.
enum class TitleLine { TopEdge, Name, Inner, BottomEdge };

// Every variant starts at column 28 and covers 35 columns: a 9-space margin, a 16-column frame
// (edge, 14 inner columns, edge) and a 10-space tail (9+16+10). This lets it fully overwrite a
// card line left by an earlier record.
void printTitleLine(Ui& ui, int row, TitleLine line) {
    const std::string margin(9, ' ');
    const std::string tail(10, ' ');
    colourNormal(ui);
    switch (line) {
        case TitleLine::TopEdge:
            printAt(ui, row, 28, margin + "\xDA" + std::string(14, '\xC4') + "\xBF" + tail);
            break;
        case TitleLine::Name:
            printAt(ui, row, 28, margin + "\xB3");
            colourBright(ui);
            print(ui, "Quorva    1.2c");
            colourNormal(ui);
            print(ui, "\xB3" + tail);
            break;
        case TitleLine::Inner:
            printAt(ui, row, 28, margin + "\xB3" + std::string(14, ' ') + "\xB3" + tail);
            break;
        case TitleLine::BottomEdge:
            printAt(ui, row, 28, margin + "\xC0" + std::string(14, '\xC4') + "\xD9" + tail);
            break;
    }
}

// A number right-aligned in 5 columns (sign space included), printed as a 7-column field.
std::string counterField(int value) {
    // Example: a two-character text gets three leading spaces to reach 5, then two trailing spaces
    // to reach 7. A text longer than 7 is kept whole, because resize only ever grows it here.
    std::string text = signedNumber(value);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    text.resize(std::max<std::size_t>(text.size(), 7), ' ');
    return text;
}

// Prints the stored slot `record`, not editRecord, one line per row from firstRow, all at column
// 28.
void printRecordLines(Ui& ui, const CardFile& cards, int record, int firstLine, int lastLine, int firstRow) {
    colourNormal(ui);
    for (int n = firstLine; n <= lastLine; ++n) printAt(ui, firstRow + n - firstLine, 28, cards.records[record].line(n));
}

}  // namespace

// Each call flips cardArrowToggle and swaps the two foreground colours between the arrow pairs at
// rows 9 and 11, so every redraw of the record area makes the arrows alternate.
void drawCardArrows(Ui& ui, EditorState& editor) {
    editor.cardArrowToggle = !editor.cardArrowToggle;
    const int upper = editor.cardArrowToggle ? 12 : 14;
    const int lower = editor.cardArrowToggle ? 14 : 12;
    setColour(ui, upper, 11);
    printAt(ui, 9, 26, "\x1A");
    setColour(ui, upper, 1);
    printAt(ui, 11, 64, "\x1B");
    setColour(ui, lower, 11);
    printAt(ui, 11, 26, "\x1A");
    setColour(ui, lower, 1);
    printAt(ui, 9, 64, "\x1B");
    colourNormal(ui);
}

void drawRecordArea(Ui& ui, EditorState& editor, const CardFile& cards) {
    colourNormal(ui);
    // Line n goes on row 7+n, inside the card outline whose sides start at row 8.
    for (int n = 1; n <= kRecordLines; ++n) printAt(ui, 7 + n, 28, editor.editRecord.line(n));
    if (editor.memoVisible) showMemo(ui, editor);

    colourBright(ui);
    // The marker reads the stored record's link, not editRecord, so an unsaved edit does not
    // change it. Only links above 9 are note links.
    printAt(ui, 15, 79, cards.records[cards.currentRecord].noteLink() > 9 ? "\xA5" : " ");
    colourNormal(ui);

    // The 13 columns are blanked first so a shorter count leaves no old digits behind. The second
    // 7-column field starts at 72 and overwrites the first one's trailing padding.
    printAt(ui, 8, 67, std::string(13, ' '));
    printAt(ui, 8, 67, counterField(cards.currentRecord));
    printAt(ui, 8, 72, counterField(cards.recordCount));

    // With no records, no neighbours are drawn and the arrows are not toggled.
    if (cards.recordCount >= 1) {
        if (cards.currentRecord > 1) {
            showCursor(ui, false);
            printRecordLines(ui, cards, cards.currentRecord - 1, 2, 5, 1);
        } else {
            printTitleLine(ui, 1, TitleLine::Name);
            printTitleLine(ui, 2, TitleLine::Inner);
            printTitleLine(ui, 3, TitleLine::Inner);
            printTitleLine(ui, 4, TitleLine::BottomEdge);
        }

        drawCardArrows(ui, editor);

        if (cards.currentRecord + 1 <= cards.recordCount) {
            printRecordLines(ui, cards, cards.currentRecord + 1, 1, 5, 16);
        } else {
            printTitleLine(ui, 16, TitleLine::TopEdge);
            printTitleLine(ui, 17, TitleLine::Name);
            printTitleLine(ui, 18, TitleLine::Inner);
            printTitleLine(ui, 19, TitleLine::Inner);
            printTitleLine(ui, 20, TitleLine::BottomEdge);
        }

        // The lowest card has room for only two lines, rows 24 and 25.
        if (cards.currentRecord + 2 <= cards.recordCount) {
            printRecordLines(ui, cards, cards.currentRecord + 2, 1, 2, 24);
        } else {
            printTitleLine(ui, 24, TitleLine::TopEdge);
            printTitleLine(ui, 25, TitleLine::Name);
        }
    }
    colourNormal(ui);
    locate(ui, 1, 1);
    showCursor(ui, false);
}

void showRecordScreen(Ui& ui, EditorState& editor, const CardFile& cards) {
    // Any unsaved change in editRecord is discarded here.
    editor.editRecord = cards.records[cards.currentRecord];
    drawRecordArea(ui, editor, cards);
}

void maxRecordsMessage(Ui& ui) { showError(ui, "Max Records Reached"); }

void showCurrentRecord(Ui& ui, EditorState& editor, CardFile& cards) {
    // The message does not stop the redraw: the record that placeCurrentRecord settled on is still
    // shown.
    if (placeCurrentRecord(cards) == RecordRoom::LimitReached) maxRecordsMessage(ui);
    showRecordScreen(ui, editor, cards);
}

}  // namespace quorva
