#pragma once
// Tests that read like sessions: keys pressed by their names, and the screen
// compared a whole region at a time as the user sees it, text and colours.
//
//   pressKeys(console, {"Esc", "Down", "PgDn", "Alt+N"});
//   EXPECT_TRUE(regionShows(console.screen, {.left = 10, .top = 17, .right = 59, .bottom = 19}, R"(
//   ┌───────────┤ Records 1-5, Memos 6-9 ├───────────┐
//   │ Which line should we sort on? (1 to 9):        │
//   └────────────────────────────────────────────────┘
//   )"));

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless_console.h"
#include "window/rect.h"

namespace quorva::testkit {

// The KeyCode of a key name: "Esc", "Enter", "Tab", "Shift+Tab", "Backspace",
// "Space", the arrows, "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F1".."F12",
// "Alt+F1".."Alt+F10", "Ctrl+Home", "Ctrl+End", "Ctrl+PgUp", "Ctrl+PgDn",
// "Ctrl+Y", "Alt+Ins", "Alt+Del", "Alt+=", "Alt+A".."Alt+Z", and a single
// character for itself. An unknown name fails the test and gives 0.
int namedKey(std::string_view name);
void pressKeys(HeadlessConsole& console, std::initializer_list<std::string_view> names);

// Rows top..bottom, columns left..right (1-based, inclusive) as UTF-8, each
// row on a line of its own with its trailing blanks cut; the text starts with
// a line break so that a raw string can begin on the line after its quote.
std::string screenText(const Screen& screen, int top, int bottom, int left = 1, int right = kScreenColumns);

// The colours of the same cells, one legend character per cell ('?' for a
// colour the legend does not name), laid out like screenText but uncut.
using ColourLegend = std::map<std::uint8_t, char>;
std::string screenColours(const Screen& screen, int top, int bottom, int left, int right, const ColourLegend& legend);

// Whether `region` (1-based screen rows and columns) shows `text`, laid out
// as screenText gives it, and, when `colours` is given, those colours as
// screenColours gives them. A failure lists the region's rows by their screen
// numbers, the rows that differ as they were expected (-) and shown (+).
::testing::AssertionResult regionShows(const Screen& screen, const Rect& region, std::string_view text);
::testing::AssertionResult regionShows(const Screen& screen, const Rect& region, std::string_view text,
                                       std::string_view colours, const ColourLegend& legend);

}  // namespace quorva::testkit
