/*
 * Implements the Search Menu: it moves s.currentRecord to a text match, to the first or last
 * record, or to a typed record number. askSearchText stores the text upper-cased and without
 * trailing blanks, which containsFolded relies on as it folds only the record side. searchForward
 * wraps around the records and reports a miss without moving.
 */
#include "shell/search.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/float_maths.h"
#include "platform/key_codes.h"
#include "platform/leading_number.h"
#include "shell/session_state.h"
#include "window/field_input.h"
#include "window/popup_menu.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kSearchWidth = 20;

// Does `line`, with a-z folded to A-Z, contain `upperText`?
bool containsFolded(std::string_view line, std::string_view upperText) {
    // A text longer than the line cannot match; an empty text matches at position 0 of any line.
    if (upperText.size() > line.size()) return false;
    for (std::size_t start = 0; start + upperText.size() <= line.size(); ++start) {
        std::size_t i = 0;
        while (i < upperText.size() && upperAscii(line[start + i]) == upperText[i]) ++i;
        if (i == upperText.size()) return true;
    }
    return false;
}

bool recordMatches(const Record& record, std::string_view upperText) {
    for (int n = 1; n <= kRecordLines; ++n)
        if (containsFolded(record.line(n), upperText)) return true;
    return false;
}


}  // namespace

void searchMenu(SessionState& s) {
    setPointerColumns(s, 8, 128);
    setPointerRows(s, 8, 32);
    static constexpr std::array<std::string_view, 4> kItems = {"  Text Search", " First Record", "  Last Record ",
                                                               " Find Record #"};
    MenuResult menu;
    // Asked again while the popup reports failure with a negative choice; any choice outside 1 to
    // 4 leaves the record as it is.
    do {
        menu = popupMenu(s, {.title = "Search Menu", .items = kItems, .style = {Border::Single, s.menuColour}});
    } while (menu.choice < 0);

    switch (menu.choice) {
        case 1:
            askSearchText(s);
            if (!s.searchText.empty()) searchForward(s);
            break;
        case 2: s.currentRecord = 1; break;
        case 3: s.currentRecord = s.recordCount; break;
        case 4: findRecordNumber(s); break;
        default: break;
    }
}

void askSearchText(SessionState& s) {
    // The previous search text, fitted to 20 columns, is offered for editing.
    std::string field = fitWidth(s.searchText, kSearchWidth);
    openWindow(s, windowNumber::Prompt, {10, 17, 63, 19}, {Border::Single, s.menuColour});
    printInWindow(s, windowNumber::Prompt, "Enter text to search for: ");
    // Enter or Esc alike: the field as it stands becomes the search text.
    fieldInput(s, windowNumber::Prompt, field, {fieldOptions::TextAnswer, {keys::Esc}});
    hidePointer(s);
    closeWindow(s, windowNumber::Prompt);
    showCursor(s, false);

    field = upperAscii(field);
    // find_last_not_of gives npos for an all-blank field, and npos + 1 wraps to 0, so the text
    // becomes empty and no search runs.
    field.erase(field.find_last_not_of(' ') + 1);
    s.searchText = field;
}

void searchForward(SessionState& s) {
    int found = 0;
    // The records after the current one, then from the first, the current one last.
    for (int step = 1; step <= s.recordCount && found == 0; ++step) {
        int k = s.currentRecord + step;
        if (k > s.recordCount) k -= s.recordCount;
        if (k >= 1 && k <= s.recordCount && recordMatches(s.records[k], s.searchText)) found = k;
    }
    if (found == 0) {
        showError(s, "   No Match Found  ");
        return;
    }
    s.currentRecord = found;
    colourNormal(s);
    // Column 3 gets the lead character and 18 blanks, then up to 18 characters of the text are
    // printed from column 4.
    printAt(s, 23, 3, "\xAF" + std::string(18, ' '));
    printAt(s, 23, 4, std::string_view(s.searchText).substr(0, 18));
}

void findRecordNumber(SessionState& s) {
    const int remembered = s.currentRecord;
    std::string field(4, ' ');
    openWindow(s, windowNumber::Prompt, {10, 17, 46, 19}, {Border::Single, s.menuColour});
    printInWindow(s, windowNumber::Prompt, "   Find Which Record Number ? ");
    fieldInput(s, windowNumber::Prompt, field, {fieldOptions::ShortAnswer, {keys::Esc}});
    closeWindow(s, windowNumber::Prompt);

    // Halves go to the even neighbour; a number outside the 16-bit range names no record.
    const double wanted = nearestInteger(leadingNumber(field));
    // Inside the range, 0 or a negative number restores the record shown before, and a number past
    // recordCount reports and moves to the last record; outside the range nothing changes.
    if (wanted >= -32768 && wanted <= 32767) {
        s.currentRecord = static_cast<int>(wanted);
        if (s.currentRecord < 1) s.currentRecord = remembered;
        if (s.currentRecord > s.recordCount) {
            showError(s, " _# Not Yet Created");
            s.currentRecord = s.recordCount;
        }
    }
    showCursor(s, false);
}

}  // namespace quorva
