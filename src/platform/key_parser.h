#pragma once
// Turns the bytes a terminal sends into the PC KeyCodes and mouse events of
// the console seam. Pure over a byte source, so a table of byte strings tests it.

#include <functional>
#include <optional>
#include <vector>

#include "platform/console.h"
#include "platform/cp437_transliterator.h"

namespace quorva {

// Input bytes with a timeout and push-back.
class ByteSource {
public:
    // Returns the next byte, waiting at most `timeoutMs` milliseconds (negative:
    // as long as it takes), or -1 when none arrives in time.
    using Reader = std::function<int(int timeoutMs)>;

    explicit ByteSource(Reader reader) : reader_(std::move(reader)) {}
    int get(int timeoutMs);
    void unget(int byte) { pending_.push_back(byte); }
    bool hasPending() const { return !pending_.empty(); }

private:
    Reader reader_;
    std::vector<int> pending_;  // pushed-back bytes, last one first
};

// A lone Esc is told from the start of a sequence by the quiet that follows it.
constexpr int kDefaultEscapeDelayMs = 25;
// How long the rest of a sequence may lag behind its start.
constexpr int kSequenceDelayMs = 100;

// The escape delay: ESCDELAY (milliseconds) when it holds a number, else the default.
int escapeDelayFrom(const char* escdelayValue);

// How long a paste may pause between its bytes before it is taken as ended.
constexpr int kPasteDelayMs = 500;

// Decodes one key or mouse report, the text typed (a character, or the text
// that arrived with it at once), or one bracketed paste. Text comes as
// CP437 keys: characters CP437 lacks as their transliteration through
// `converter`, word by word, one key per character (€ as E, U, R), or as
// untypeable. A paste comes as the keys of its text: each line end is
// Enter, and escape sequences inside it are dropped, never taken as keys.
// Returns nothing when the bytes ran out, or when they formed a sequence that
// means nothing here (focus reports, wheel, unknown keys): the caller simply
// reads again.
std::vector<DecodedInput> parseInput(ByteSource& in, Cp437Transliterator& converter,
                                     int escapeDelayMs = kDefaultEscapeDelayMs);

}  // namespace quorva
