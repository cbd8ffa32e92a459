#pragma once
// The screen the end-to-end driver draws, shared by the driver and the tests
// that read it back through tmux.

#include <cstdint>
#include <string>
#include <vector>

namespace quorva::e2e {

// Rows 2-5 (1-based) show every CP437 code, 80 to a row, from code 0 on.
constexpr int kFirstGlyphRow = 2;
constexpr int kGlyphRowCount = 4;

// Row 7: colour samples.
constexpr int kColourRow = 7;
struct ColourSample {
    int column;  // 1-based
    std::uint8_t attr;
};
inline std::vector<ColourSample> colourSamples() {
    std::vector<ColourSample> samples;
    for (int foreground = 0; foreground < 16; ++foreground)  // every foreground on black
        samples.push_back({1 + 2 * foreground, static_cast<std::uint8_t>(foreground)});
    for (int background = 0; background < 8; ++background)  // bright white on every background
        samples.push_back({41 + 2 * background, static_cast<std::uint8_t>(background << 4 | 15)});
    samples.push_back({61, 0x8E});  // blinking yellow on black
    samples.push_back({63, 0xF1});  // blinking blue on light grey
    return samples;
}

// Row 10: the last event, "EVENT nnnn KEY code" or "EVENT nnnn MOUSE action row column".
constexpr int kEventRow = 10;
// Row 25: "PID n" of the driver, and a full block in the bottom-right cell,
// the one cell whose writing could scroll a terminal.
constexpr int kPidRow = 25;
constexpr std::uint8_t kCornerCode = 219;

// Keys the driver acts on itself (still shown as events first).
constexpr int kQuitKey = 17;   // Ctrl+Q: end normally
constexpr int kShellKey = 19;  // Ctrl+S: run the command interpreter
constexpr const char* kShellBanner = "* DRIVER SHELL - TYPE EXIT TO RETURN *";
constexpr const char* kBackFromShell = "BACK FROM SHELL";

}  // namespace quorva::e2e
