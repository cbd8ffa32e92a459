/*
 * Converts a card's note between fixed-width lines and the notes file's block form, and derives
 * each card's digest, blank test and note links. NoteText index i maps to NoteLines index i+1, so
 * index 0 of NoteLines is left at its default.
 */
#include "exchange/card.h"

#include <algorithm>

namespace quorva::exchange {

NoteText blankNoteText() {
    NoteText note;
    note.fill(std::string(kNoteLineWidth, ' '));
    return note;
}

NoteText noteTextOf(const std::vector<std::string>& lines) {
    NoteText note = blankNoteText();
    // Lines past the note's count are ignored; missing lines stay blank.
    for (std::size_t i = 0; i < lines.size() && i < note.size(); ++i) note[i] = fitWidth(lines[i], kNoteLineWidth);
    return note;
}

NoteText noteTextOfBlock(std::string_view block) {
    NoteLines lines;
    // A block of the wrong size is replaced by an empty view, so decodeNoteBlock never receives a
    // partial block.
    decodeNoteBlock(block.size() == static_cast<std::size_t>(kNoteBlockSize) ? block : std::string_view(), lines);
    NoteText note;
    for (int i = 0; i < kNoteLineCount; ++i) note[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i) + 1];
    return note;
}

std::string noteBlockText(const NoteText& note) {
    NoteLines lines;
    for (int i = 0; i < kNoteLineCount; ++i) lines[static_cast<std::size_t>(i) + 1] = note[static_cast<std::size_t>(i)];
    return encodeNoteBlock(lines);
}

CardDigest digestOf(const Card& card) {
    // A card without a note is digested with an empty note text.
    return digestOfCard(card.record, card.note ? noteBlockText(*card.note) : std::string());
}

bool isBlank(const Card& card) {
    return isBlankCard(card.record, card.note ? noteBlockText(*card.note) : std::string());
}

LinkedCards linkNotes(std::span<const Card> cards, int existingNotes) {
    LinkedCards linked;
    for (const Card& card : cards) {
        Record record = card.record;
        if (card.note) {
            linked.notes.push_back(*card.note);
            // Example: with existingNotes 4, the third card that has a note gets block 6, giving
            // the link kFirstNoteLink+5. Every block past kNoteLimit gets the last link. Cards
            // without a note keep the link their record already had.
            const int block = existingNotes + static_cast<int>(linked.notes.size());
            record.setNoteLink(static_cast<std::uint8_t>(kFirstNoteLink - 1 + std::min(block, kNoteLimit)));
        }
        linked.records.push_back(record);
    }
    return linked;
}

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // Empty or all-space text gives an empty view.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
    text = trimRight(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

}  // namespace quorva::exchange
