// F1 in edit mode: the list of edit-mode keys in window 2 at the upper left.
#include "editor/help_window.h"

#include <array>
#include <string_view>

#include "window/screen_helpers.h"
#include "window/ui.h"
#include "window/window_layer.h"
#include "window/window_numbers.h"

namespace quorva {

namespace {

constexpr int kHelpColour = 112;  // black on light grey

// The highlight rows below depend on this order: the second entry ("CTRL+HOME") is on row 4 and
// the last ("ALT+A") is on row 16.
constexpr std::string_view kHelpText =
    "PgUp/PgDn \x18\x19 Rcrd~"
    "CTRL+HOME>1st Rcrd~"
    "CTRL+END>Last Rcrd~"
    "ALT+DEL>Del line~"
    "ALT+INS>Ins line~"
    "ALT+L>Mark Line~"
    "ALT+C>Copy Line~"
    "ALT+B>Buffer Rcrd~"
    "ALT+D>Insert Date~"
    "ALT+O>Output Buffr~"
    "ALT+M>Open Memo~"
    "ALT+V>View Memo~"
    "ALT+=>Line Value~"
    "ALT+A>Accum Value";

// One stretch of text drawn bright over the help text, at a screen row and column.
struct Highlight {
    int row;
    int column;
    std::string_view text;
};

// These mark the key letters of each entry. For example, on row 8 the letters at columns 7 and 14
// are the L of "ALT+L" and of "Mark Line", counted from the text's start in column 3.
constexpr auto kHighlights = std::to_array<Highlight>({
    {4, 8, "HOME"}, {5, 8, "END"}, {6, 7, "DEL"},  {7, 7, "INS"},   {8, 7, "L"},   {8, 14, "L"},
    {9, 7, "C"},    {9, 9, "C"},   {10, 7, "B"},   {10, 9, "B"},    {11, 7, "D"},  {11, 16, "D"},
    {12, 7, "O"},   {12, 9, "O"},  {13, 7, "M"},   {13, 14, "M"},   {14, 7, "V"},  {14, 9, "V"},
    {15, 7, "="},   {16, 7, "A"},  {16, 9, "A"},   {17, 7, "N"},    {17, 14, "N"},
});

}  // namespace

// The order matters: the window text goes down first, the highlights are drawn over it, and the
// colour ends as normal.
void showHelpWindow(Ui& ui) {
    openWindow(ui, windowNumber::Help, {2, 2, 22, 17}, {Border::Double, kHelpColour});

    // A single-line edge over the double border, with the closing key in it.
    colourBright(ui);
    printAt(ui, 2, 2, "\xDA\xC4\xC4\xC4\xB4" "F1 To Close" "\xC3\xC4\xC4\xC4");
    // The left edge, rows 3 to 17, is drawn over the double border to match the top edge just
    // printed.
    for (int row = 3; row <= 17; ++row) printAt(ui, row, 2, "\xB3");

    setWindowColour(ui, windowNumber::Help, kHelpColour);
    printInWindow(ui, windowNumber::Help, kHelpText);

    colourNormal(ui);
    // Row 17 is printed outside the window text, in normal colour; its two N letters are then
    // highlighted from kHighlights.
    printAt(ui, 17, 3, "Alt+N <F5>");
    print(ui, " Note Win\xBA");

    colourBright(ui);
    for (const Highlight& h : kHighlights) printAt(ui, h.row, h.column, h.text);
    colourNormal(ui);
}

}  // namespace quorva
