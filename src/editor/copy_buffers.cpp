// The field buffer (Alt+L / Alt+C), the record buffer (Alt+B / Alt+O) with
// their preview panels at the lower left, and the date stamp (Alt+D).
#include "editor/copy_buffers.h"

#include <algorithm>
#include <cstdio>

#include "editor/editor_state.h"
#include "platform/clock.h"
#include "window/screen_helpers.h"
#include "window/ui.h"

namespace quorva {

namespace {

constexpr std::size_t kPreviewWidth = 17;

std::string preview(std::string_view text) { return fitWidth(text, kPreviewWidth) + ".."; }

// "[COPY", a down arrow, then the rest of the label, as both panels head themselves.
void printPanelLabel(Ui& ui, int row, std::string_view rest) {
    colourBright(ui);
    printAt(ui, row, 3, "[COPY");
    colourNormal(ui);
    print(ui, "\x19");
    colourBright(ui);
    print(ui, rest);
    colourNormal(ui);
}

// The date as mm-dd-yy.
std::string dateStamp(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month % 100, date.day % 100, ((date.year % 100) + 100) % 100);
    return text;
}

}  // namespace

void showFieldBuffer(Ui& ui, const EditorState& editor) {
    setColour(ui, 15, 0);
    printAt(ui, 23, 3, preview(editor.fieldCopyBuffer));
    printPanelLabel(ui, 22, "FIELD  Alt-C]");
}

void showRecordBuffer(Ui& ui, const EditorState& editor) {
    printPanelLabel(ui, 16, "RECORD Alt-O]");
    for (int i = 1; i <= kRecordLines; ++i)
        printAt(ui, 16 + i, 3, preview(editor.recordCopyBuffer[static_cast<std::size_t>(i - 1)]));
}

void markLine(Ui& ui, EditorState& editor, std::string_view line) {
    editor.fieldCopyBuffer = line;
    showFieldBuffer(ui, editor);
}

void bufferRecord(Ui& ui, EditorState& editor, const Record& card, CardPart part) {
    for (int i = 1; i <= kRecordLines; ++i) {
        auto& text = editor.recordCopyBuffer[static_cast<std::size_t>(i - 1)];
        if (part == CardPart::Lines)
            text = std::string(card.line(i));
        else
            text = i <= kMemoLines ? std::string(card.memo(i)) : std::string(kMemoWidth, ' ');
    }
    showRecordBuffer(ui, editor);
}

void outputBuffer(Ui& ui, EditorState& editor, CardPart part) {
    colourNormal(ui);
    if (part == CardPart::Lines) {
        for (int i = 1; i <= kRecordLines; ++i) {
            editor.editRecord.setLine(i, editor.recordCopyBuffer[static_cast<std::size_t>(i - 1)]);
            printAt(ui, 7 + i, 28, editor.editRecord.line(i));
        }
    } else {
        for (int m = 1; m <= kMemoLines; ++m) {
            editor.editRecord.setMemo(m, editor.recordCopyBuffer[static_cast<std::size_t>(m - 1)]);
            printAt(ui, 8 + m, 3, editor.editRecord.memo(m));
        }
    }
    editor.editColumn = 1;
}

void insertDate(std::string& line, int column, const DateSource& dates) {
    const std::string date = dateStamp(currentDate(dates.fixedDate));
    if (column <= 1) {
        line = date + " " + line;
        return;
    }
    // The line editor cuts the longer line back to the field's width.
    const std::size_t split = std::min(static_cast<std::size_t>(column - 1), line.size());
    line = line.substr(0, split) + " " + date + " " + line.substr(split);
}

}  // namespace quorva
