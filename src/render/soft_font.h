#pragma once
// Bitmap soft fonts as a printer keeps them: downloaded as a font descriptor
// and character downloads, addressed by font ID, temporary (gone at a reset)
// or permanent (kept until deleted, across jobs).

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "render/page_model.h"

namespace quorva::render {

struct SoftGlyph {
    int leftOffset = 0;  // dots from the reference point to the bitmap's left edge
    int topOffset = 0;   // dots from the base line up to the bitmap's top edge
    int advanceQuarterDots = 0;
    std::shared_ptr<Bitmap> bitmap;
};

struct SoftFont {
    bool proportional = false;
    int pitchQuarterDots = 0;  // the advance of every character of a fixed-pitch font
    std::map<int, SoftGlyph> glyphs;
};

// Reads a font descriptor (the data of ESC ")s#W"); nothing when it is not a
// bitmap font descriptor this renderer can draw.
std::optional<SoftFont> fontFromDescriptor(std::string_view data);

// Reads a character download (the data of ESC "(s#W") for character `code`. A
// continuation block adds its dots to that character; false when the data is
// not an uncompressed bitmap character a printer accepts (at most 16384 dots
// each way, offsets within 16384 dots). Data past the bitmap's last row is
// dropped.
bool addCharacter(SoftFont& font, int code, std::string_view data);

class SoftFontStore {
public:
    SoftFont* find(int id);
    // A new font is temporary.
    void define(int id, SoftFont font);
    void erase(int id);
    void eraseAll();
    void makePermanent(int id, bool permanent);
    // A printer reset forgets the temporary fonts and keeps the permanent ones.
    void eraseTemporary();

private:
    std::map<int, SoftFont> fonts_;
    // Kept apart so that a reset costs the temporary fonts alone, however
    // many permanent ones the store holds.
    std::set<int> temporary_;
};

}  // namespace quorva::render
