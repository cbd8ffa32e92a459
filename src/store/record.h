#pragma once
// One card: exactly 256 bytes, the same image in memory, in the data file and
// in the capture file. Five lines of 35 characters, four memo lines of 20
// characters and the note link byte; text is CP437, padded with spaces.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorva {

constexpr int kRecordSize = 256;
constexpr int kLineWidth = 35;
constexpr int kMemoWidth = 20;
constexpr int kRecordLines = 5;
constexpr int kMemoLines = 4;
constexpr std::uint8_t kBlankNoteLink = 9;  // a blank record's link (tab): no note
constexpr std::uint8_t kFirstNoteLink = 10;  // link of note 1

// Line 3 of a new record until edit mode first reaches it.
inline constexpr std::string_view kBlankMarker = "           [Blank Record]          ";

// `text` padded with spaces or cut to exactly `width` characters.
std::string fitWidth(std::string_view text, std::size_t width);

struct Record {
    std::array<char, kRecordSize> bytes{};

    // Record line n (1..5), 35 characters.
    std::string_view line(int n) const { return {bytes.data() + (n - 1) * kLineWidth, kLineWidth}; }
    void setLine(int n, std::string_view text);
    // Memo line m (1..4), 20 characters; the user numbers them 6..9.
    std::string_view memo(int m) const {
        return {bytes.data() + kRecordLines * kLineWidth + (m - 1) * kMemoWidth, kMemoWidth};
    }
    void setMemo(int m, std::string_view text);
    // The characters of line n and of memo line m, for editing them in place.
    std::span<char> lineText(int n) { return {bytes.data() + (n - 1) * kLineWidth, kLineWidth}; }
    std::span<char> memoText(int m) {
        return {bytes.data() + kRecordLines * kLineWidth + (m - 1) * kMemoWidth, kMemoWidth};
    }
    std::uint8_t noteLink() const { return static_cast<std::uint8_t>(bytes[kRecordSize - 1]); }
    void setNoteLink(std::uint8_t link) { bytes[kRecordSize - 1] = static_cast<char>(link); }
    bool hasNote() const { return noteLink() >= kFirstNoteLink; }

    bool operator==(const Record&) const = default;
};
static_assert(sizeof(Record) == kRecordSize);

// The blank record: lines 1, 2, 4, 5 spaces, line 3 the marker, memos spaces, link 9.
Record makeBlankRecord();

}  // namespace quorva
