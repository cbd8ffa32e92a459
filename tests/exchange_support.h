#pragma once
// Cards for the exchange tests, written as their CP437 text.

#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "exchange/card.h"

namespace quorva::exchange::testing {

struct CardText {
    std::vector<std::string> lines;  // up to 5
    std::vector<std::string> memos;  // up to 4
    std::optional<std::vector<std::string>> note;
};

inline Card makeCard(const CardText& text) {
    Record record = makeBlankRecord();
    record.setLine(3, "");
    for (std::size_t i = 0; i < text.lines.size(); ++i) record.setLine(static_cast<int>(i) + 1, text.lines[i]);
    for (std::size_t i = 0; i < text.memos.size(); ++i) record.setMemo(static_cast<int>(i) + 1, text.memos[i]);
    Card card{record, std::nullopt};
    if (text.note) card.note = noteTextOf(*text.note);
    return card;
}

// Records with links 10, 11 ... in card order, and a lookup of their notes.
struct CardFile {
    std::vector<Record> records;
    std::vector<NoteText> notes;
    NoteLookup lookup() const {
        return [this](const Record& record) -> std::optional<NoteText> {
            const std::size_t block = record.noteLink() - kFirstNoteLink;
            if (block >= notes.size()) return std::nullopt;
            return notes[block];
        };
    }
};

inline CardFile makeCardFile(const std::vector<Card>& cards) {
    LinkedCards linked = linkNotes(cards, 0);
    return {linked.records, linked.notes};
}

inline std::string trimmedLine(const Record& record, int n) {
    std::string line(record.line(n));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

inline std::string trimmedMemo(const Record& record, int m) {
    std::string memo(record.memo(m));
    memo.erase(memo.find_last_not_of(' ') + 1);
    return memo;
}

// Writes PATH.QVR and, when any card has a note, PATH.qvn with the notes in card order.
inline void writeCardFile(const std::string& path, const std::vector<Card>& cards) {
    const LinkedCards linked = linkNotes(cards, 0);
    std::string data, notes;
    for (const Record& record : linked.records) data.append(record.bytes.data(), kRecordSize);
    for (const NoteText& note : linked.notes) notes += noteBlockText(note);
    std::ofstream(path + ".QVR", std::ios::binary) << data;
    if (!notes.empty()) std::ofstream(path + ".qvn", std::ios::binary) << notes;
}

}  // namespace quorva::exchange::testing
