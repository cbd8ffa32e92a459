#pragma once
// What a printer puts on paper, independent of how it is shown: pages of text
// runs and bitmap glyphs, every position in decipoints (1/720 inch) from the
// physical page's top-left corner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorva::render {

inline constexpr double kDecipointsPerInch = 720.0;
inline constexpr double kDotsPerInch = 300.0;  // resolution of bitmap soft fonts
inline constexpr double kDecipointsPerDot = kDecipointsPerInch / kDotsPerInch;

// Characters drawn in the fixed-pitch outline font, one every `pitch`
// decipoints from `x`, on the base line `y`.
struct TextRun {
    double x = 0;
    double y = 0;
    double pitch = 72;
    double pointSize = 12;
    std::u32string text;
};

// A glyph's bitmap at 300 dots per inch: `rows` rows of (width + 7) / 8 bytes,
// the leftmost dot in the high bit of each row's first byte. Rows the data
// did not reach are blank.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;
    bool dot(int column, int row) const;
    // The rows the data reaches: nothing below them is drawn.
    int drawnHeight() const;
};

// A bitmap placed with its top-left corner at (x, y).
struct BitmapGlyph {
    double x = 0;
    double y = 0;
    std::shared_ptr<const Bitmap> bitmap;
};

struct Page {
    double width = 6120;  // letter, 8.5 x 11 inches
    double height = 7920;
    std::vector<TextRun> text;
    std::vector<BitmapGlyph> glyphs;
};

struct RenderResult {
    std::vector<Page> pages;
    // Escape sequences the renderer does not carry out; they are skipped whole
    // and nothing of them is drawn.
    int skippedCommands = 0;
};

}  // namespace quorva::render
