/*
 * Turns key names into key codes for a headless console's queue, and screen regions into text and
 * colour maps for comparing a whole region at once. namedKey tries a fixed table first, then Alt+=
 * and Alt plus a letter, then a single character; pressKeys queues each code in turn. screenText
 * and screenColours read the Screen cell by cell within 1-based inclusive bounds. regionShows
 * builds the same layout from the screen, and rowDiff splits both texts into rows with linesOf and
 * lists them by screen row, marking the ones that differ. An empty diff means success; anything
 * else becomes the failure message.
 */
#include "screen_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace quorva::testkit {

namespace {

// Adding a name means raising the 45 too; more entries than the count given does not compile.
constexpr std::array<std::pair<std::string_view, int>, 45> kNamedKeys{{
    {"Esc", keys::Esc},           {"Enter", keys::Enter},         {"Tab", keys::Tab},
    {"Shift+Tab", keys::ShiftTab}, {"Backspace", keys::Backspace}, {"Space", keys::Space},
    {"Up", keys::Up},             {"Down", keys::Down},           {"Left", keys::Left},
    {"Right", keys::Right},       {"Home", keys::Home},           {"End", keys::End},
    {"PgUp", keys::PgUp},         {"PgDn", keys::PgDn},           {"Ins", keys::Ins},
    {"Del", keys::Del},           {"F1", keys::F1},               {"F2", keys::F2},
    {"F3", keys::F3},             {"F4", keys::F4},               {"F5", keys::F5},
    {"F6", keys::F6},             {"F7", keys::F7},               {"F8", keys::F8},
    {"F9", keys::F9},             {"F10", keys::F10},             {"F11", keys::F11},
    {"F12", keys::F12},           {"Alt+F1", keys::AltF1},        {"Alt+F2", keys::AltF2},
    {"Alt+F3", keys::AltF3},      {"Alt+F4", keys::AltF4},        {"Alt+F5", keys::AltF5},
    {"Alt+F6", keys::AltF6},      {"Alt+F7", keys::AltF7},        {"Alt+F8", keys::AltF8},
    {"Alt+F9", keys::AltF9},      {"Alt+F10", keys::AltF10},      {"Ctrl+Home", keys::CtrlHome},
    {"Ctrl+End", keys::CtrlEnd},  {"Ctrl+PgUp", keys::CtrlPgUp},  {"Ctrl+PgDn", keys::CtrlPgDn},
    {"Ctrl+Y", keys::CtrlY},      {"Alt+Ins", keys::AltIns},      {"Alt+Del", keys::AltDel},
}};

}  // namespace

// The table is searched first, so its names win over the rules below. "Alt+" with one more
// character goes to keys::altLetter and falls through when that gives 0.
int namedKey(std::string_view name) {
    for (const auto& [keyName, code] : kNamedKeys)
        if (keyName == name) return code;
    if (name == "Alt+=") return keys::AltEquals;
    if (name.size() == 5 && name.substr(0, 4) == "Alt+")
        if (const int code = keys::altLetter(name[4])) return code;
    // The cast keeps a byte above 127 positive, so a character byte of 200 gives 200 and not a
    // negative number.
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    // ADD_FAILURE lets the test continue, so pressKeys still queues the returned 0.
    ADD_FAILURE() << "no key is named \"" << name << "\"";
    return 0;
}

void pressKeys(HeadlessConsole& console, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) console.pushKey(namedKey(name));
}

std::string screenText(const Screen& screen, int top, int bottom, int left, int right) {
    std::string text = "\n";
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        std::size_t kept = 0;
        for (int column = left; column <= right; ++column) {
            // Screen::at is 0-based, hence the minus one on both coordinates.
            const std::uint8_t ch = screen.at(row - 1, column - 1).ch;
            line += cp437::glyphUtf8(ch);
            // kept is the byte length up to the last cell that is not a blank, 0 or 255. All three
            // are cut at a row's end but kept inside it. Byte length is used because glyphUtf8 may
            // give several bytes for one cell.
            if (ch != ' ' && ch != 0 && ch != 255) kept = line.size();
        }
        line.resize(kept);
        text += line + "\n";
    }
    return text;
}

namespace {

// Splits on line breaks after dropping one leading break, and a final break adds no empty row:
// "\nab\ncd\n" gives "ab" and "cd".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The rows of one map, every row numbered by its screen row; the rows that
// differ twice, as expected (-) and as shown (+). Empty when they agree.
std::string rowDiff(std::string_view what, const Rect& region, std::string_view expected, std::string_view shown) {
    if (expected == shown) return {};
    const std::vector<std::string_view> want = linesOf(expected), got = linesOf(shown);
    std::ostringstream out;
    out << what << " of rows " << region.top << "-" << region.bottom << ", columns " << region.left << "-"
        << region.right << " (- expected, + shown):\n";
    // The longer row list is walked, so a row missing on either side shows as "(no row)".
    const std::size_t rows = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string_view a = i < want.size() ? want[i] : "(no row)";
        const std::string_view b = i < got.size() ? got[i] : "(no row)";
        // Rows are numbered from region.top, so a failure names screen rows.
        const int row = region.top + static_cast<int>(i);
        if (a == b) {
            out << "    " << std::setw(2) << row << "  " << a << "\n";
        } else {
            out << "  - " << std::setw(2) << row << "  " << a << "\n";
            out << "  + " << std::setw(2) << row << "  " << b << "\n";
        }
    }
    return out.str();
}

}  // namespace

::testing::AssertionResult regionShows(const Screen& screen, const Rect& region, std::string_view text) {
    const std::string diff =
        rowDiff("text", region, text, screenText(screen, region.top, region.bottom, region.left, region.right));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

::testing::AssertionResult regionShows(const Screen& screen, const Rect& region, std::string_view text,
                                       std::string_view colours, const ColourLegend& legend) {
    // Both maps are compared every time and their diffs joined, so one failure reports text and
    // colour differences together.
    const std::string diff =
        rowDiff("text", region, text, screenText(screen, region.top, region.bottom, region.left, region.right)) +
        rowDiff("colours", region, colours,
                screenColours(screen, region.top, region.bottom, region.left, region.right, legend));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

std::string screenColours(const Screen& screen, int top, int bottom, int left, int right, const ColourLegend& legend) {
    std::string text = "\n";
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const auto found = legend.find(screen.at(row - 1, column - 1).attr);
            // Every cell adds exactly one character, so every row has right - left + 1 characters.
            text += found == legend.end() ? '?' : found->second;
        }
        text += '\n';
    }
    return text;
}

}  // namespace quorva::testkit
