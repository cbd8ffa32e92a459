// The field buffer (Alt+L / Alt+C), the record buffer (Alt+B / Alt+O) with
// their preview panels at the lower left, and the date stamp (Alt+D).
#include "editor/copy_buffers.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "shell/session_state.h"
#include "window/screen_helpers.h"

namespace quorva {

namespace {

constexpr std::size_t kPreviewWidth = 17;

std::string preview(std::string_view text) { return fitWidth(text, kPreviewWidth) + ".."; }

// "[COPY", a down arrow, then the rest of the label, as both panels head themselves.
void printPanelLabel(SessionState& s, int row, std::string_view rest) {
    colourBright(s);
    printAt(s, row, 3, "[COPY");
    colourNormal(s);
    print(s, "\x19");
    colourBright(s);
    print(s, rest);
    colourNormal(s);
}

// The date as mm-dd-yy.
std::string dateStamp(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month % 100, date.day % 100, ((date.year % 100) + 100) % 100);
    return text;
}

}  // namespace

void showFieldBuffer(SessionState& s) {
    setColour(s, 15, 0);
    printAt(s, 23, 3, preview(s.fieldCopyBuffer));
    printPanelLabel(s, 22, "FIELD  Alt-C]");
}

void showRecordBuffer(SessionState& s) {
    printPanelLabel(s, 16, "RECORD Alt-O]");
    for (int i = 1; i <= kRecordLines; ++i)
        printAt(s, 16 + i, 3, preview(s.recordCopyBuffer[static_cast<std::size_t>(i - 1)]));
}

void markLine(SessionState& s) {
    s.fieldCopyBuffer = s.editLine;
    showFieldBuffer(s);
}

void copyLine(SessionState& s) { s.editLine = s.fieldCopyBuffer; }

void bufferRecord(SessionState& s, bool memo) {
    for (int i = 1; i <= kRecordLines; ++i) {
        auto& text = s.recordCopyBuffer[static_cast<std::size_t>(i - 1)];
        if (!memo)
            text = std::string(s.editRecord.line(i));
        else
            text = i <= kMemoLines ? std::string(s.editRecord.memo(i)) : std::string(kMemoWidth, ' ');
    }
    showRecordBuffer(s);
}

void outputBuffer(SessionState& s, bool memo) {
    colourNormal(s);
    if (!memo) {
        for (int i = 1; i <= kRecordLines; ++i) {
            s.editRecord.setLine(i, s.recordCopyBuffer[static_cast<std::size_t>(i - 1)]);
            printAt(s, 7 + i, 28, s.editRecord.line(i));
        }
    } else {
        for (int m = 1; m <= kMemoLines; ++m) {
            s.editRecord.setMemo(m, s.recordCopyBuffer[static_cast<std::size_t>(m - 1)]);
            printAt(s, 8 + m, 3, s.editRecord.memo(m));
        }
    }
    s.editColumn = 1;
}

void insertDate(SessionState& s) {
    const std::string date = dateStamp(currentDate(s.fixedDate));
    const int p = s.editColumn;
    if (p <= 1) {
        s.editLine = date + " " + s.editLine;
        return;
    }
    // The line editor cuts the longer line back to the field's width.
    const std::size_t split = std::min(static_cast<std::size_t>(p - 1), s.editLine.size());
    s.editLine = s.editLine.substr(0, split) + " " + date + " " + s.editLine.substr(split);
}

}  // namespace quorva
