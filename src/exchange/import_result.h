#pragma once
// What an import gives: the cards, and per card what did not fit where it
// belonged; or the error that stopped it.

#include <optional>
#include <string>
#include <vector>

#include "exchange/card.h"

namespace quorva::exchange {

struct CardReport {
    std::vector<std::string> spilled;  // items that went into the note ("Email", "Address 2" ...)
    std::vector<std::string> dropped;  // what did not fit the note either, with its text
    std::vector<std::string> skipped;  // properties not taken (PHOTO ...)
    int replacedCharacters = 0;        // characters with no CP437 form, written as "?"
    bool empty() const { return spilled.empty() && dropped.empty() && skipped.empty() && replacedCharacters == 0; }
};

struct ImportedCard {
    Card card;
    CardReport report;
    int firstLine = 0;  // line of the input where the card begins
};

struct ImportError {
    int line = 0;  // 1-based line of the input
    std::string message;
};

enum class ImportFormat { Vcard, Csv };

struct ImportResult {
    ImportFormat format = ImportFormat::Vcard;
    std::string source;          // the program whose export it is, when its header shows it ("Outlook")
    std::string assumedCharset;  // the character set guessed for text that was not UTF-8
    bool notesLeftOut = false;   // text that did not fit a card was left out, not put in a note
    std::vector<ImportedCard> cards;    // empty when there is an error
    std::optional<ImportError> error;
};

}  // namespace quorva::exchange
