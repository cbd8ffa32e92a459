/*
 * Turns the binary data of PCL bitmap soft font commands into SoftFont values and keeps them by id
 * in SoftFontStore. The store holds the fonts and a set of the ids that are temporary. define
 * marks a new or redefined font temporary, and makePermanent moves an existing id in or out of
 * that set. eraseTemporary drops the temporary fonts, which the printer does on a reset. Through
 * these methods, each id in the temporary set names a stored font.
 */
#include "render/soft_font.h"

#include <algorithm>
#include <cstdlib>

namespace quorva::render {

namespace {

// Font data is big-endian.
int unsigned16(std::string_view data, std::size_t at) {
    // Callers check the data size first, so at + 1 is always in range.
    return (static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]);
}
int signed16(std::string_view data, std::size_t at) {
    const int value = unsigned16(data, at);
    // For example, bytes FF FE give 65534, which becomes -2.
    return value >= 0x8000 ? value - 0x10000 : value;
}

constexpr std::size_t kFontDescriptorSize = 64;
constexpr std::size_t kCharacterHeaderSize = 16;
// A printer's bounds for a bitmap character, in dots.
constexpr int kLargestGlyph = 16384;
constexpr int kFarthestOffset = 16384;

std::size_t bitmapBytes(const Bitmap& bitmap) {
    // Each row is padded to whole bytes: a glyph 10 dots wide and 3 high takes 2 bytes a row, 6 in
    // all.
    return static_cast<std::size_t>(bitmap.height) * static_cast<std::size_t>((bitmap.width + 7) / 8);
}

// Appends the dots of `data` to the bitmap's rows, up to its last row.
void addRows(Bitmap& bitmap, std::string_view data) {
    // The min keeps the subtraction from wrapping when rows are already full; bytes past the
    // bitmap's size are dropped.
    const std::size_t room = bitmapBytes(bitmap) - std::min(bitmap.rows.size(), bitmapBytes(bitmap));
    const std::string_view kept = data.substr(0, room);
    bitmap.rows.insert(bitmap.rows.end(), kept.begin(), kept.end());
}

}  // namespace

std::optional<SoftFont> fontFromDescriptor(std::string_view data) {
    // A descriptor shorter than 64 bytes or with a non-zero format byte is refused, and the caller
    // counts the command as skipped.
    if (data.size() < kFontDescriptorSize) return std::nullopt;
    const int format = static_cast<unsigned char>(data[2]);
    if (format != 0) return std::nullopt;  // only the bitmap descriptor
    SoftFont font;
    font.proportional = data[13] != 0;
    // The pitch is held in quarter dots; takePitchOf turns it into decipoints.
    font.pitchQuarterDots = unsigned16(data, 16);
    return font;
}

bool addCharacter(SoftFont& font, int code, std::string_view data) {
    // Byte 0 must be 4, and byte 1 tells a new character from a continuation.
    if (data.size() < 2 || data[0] != 4) return false;
    if (data[1] != 0) {  // continuation: more dots of the same character
        const auto found = font.glyphs.find(code);
        // A continuation for a code with no glyph yet is refused.
        if (found == font.glyphs.end()) return false;
        addRows(*found->second.bitmap, data.substr(2));
        return true;
    }
    if (data.size() < kCharacterHeaderSize || data[3] != 1) return false;  // uncompressed bitmaps only
    SoftGlyph glyph;
    glyph.leftOffset = signed16(data, 6);
    glyph.topOffset = signed16(data, 8);
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = unsigned16(data, 10);
    bitmap->height = unsigned16(data, 12);
    glyph.advanceQuarterDots = signed16(data, 14);
    if (bitmap->width > kLargestGlyph || bitmap->height > kLargestGlyph) return false;
    if (std::abs(glyph.leftOffset) > kFarthestOffset || std::abs(glyph.topOffset) > kFarthestOffset) return false;
    // Byte 2 gives the header's length less two; a value of 20 gives a 22-byte header, and any
    // value below 14 still gives 16.
    const std::size_t headerSize = std::max<std::size_t>(kCharacterHeaderSize, static_cast<unsigned char>(data[2]) + 2);
    // When the header takes all the data, the bitmap starts empty and continuations fill it.
    if (headerSize < data.size()) addRows(*bitmap, data.substr(headerSize));
    glyph.bitmap = std::move(bitmap);
    // A code already defined is replaced, bitmap and all.
    font.glyphs[code] = std::move(glyph);
    return true;
}

SoftFont* SoftFontStore::find(int id) {
    const auto found = fonts_.find(id);
    return found == fonts_.end() ? nullptr : &found->second;
}

void SoftFontStore::define(int id, SoftFont font) {
    fonts_[id] = std::move(font);
    // Redefining a permanent id makes it temporary again.
    temporary_.insert(id);
}

void SoftFontStore::erase(int id) {
    fonts_.erase(id);
    temporary_.erase(id);
}

void SoftFontStore::eraseAll() {
    fonts_.clear();
    temporary_.clear();
}

void SoftFontStore::makePermanent(int id, bool permanent) {
    // An unknown id is ignored, so no id ever enters the temporary set without a font.
    if (!fonts_.contains(id)) return;
    if (permanent)
        temporary_.erase(id);
    else
        temporary_.insert(id);
}

void SoftFontStore::eraseTemporary() {
    for (const int id : temporary_) fonts_.erase(id);
    temporary_.clear();
}

}  // namespace quorva::render
