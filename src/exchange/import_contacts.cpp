/*
 * Imports a contacts file. It converts the bytes to UTF-8, picks vCard or CSV from the converted
 * text, and hands that text to the matching reader along with a context of transliterator and home
 * country. leaveOutNotes reworks a finished result so its notes' text is listed as dropped, and
 * importSummary turns a result into one line for the user.
 */
#include "exchange/import_contacts.h"

#include <map>

#include "exchange/csv.h"
#include "exchange/input_text.h"
#include "exchange/vcard_reader.h"

namespace quorva::exchange {

ImportResult importContacts(std::string_view bytes, const ImportSettings& settings) {
    // This transliterator lasts for this one import only.
    Cp437Transliterator converter;
    return importContacts(bytes, settings, converter);
}

ImportResult importContacts(std::string_view bytes, const ImportSettings& settings, Cp437Transliterator& converter) {
    InputText input = inputText(bytes, settings.charset);
    ImportResult result;
    // The format is chosen from the converted text, so a vCard in UTF-16 is still recognised.
    result.format = startsWithVcard(input.utf8) ? ImportFormat::Vcard : ImportFormat::Csv;
    if (input.error) {
        result.error = input.error;
        return result;
    }
    ImportContext context{converter, settings.homeCountry};
    // The reader's result replaces the whole result, so the guessed character set is set after it.
    result = result.format == ImportFormat::Vcard ? readVcards(input.utf8, context) : readCsv(input.utf8, context);
    result.assumedCharset = input.assumedCharset;
    return result;
}

// Each non-blank note line, trimmed, is listed as dropped, and then the note is removed. The flag
// is set even when no card had a note.
void leaveOutNotes(ImportResult& result) {
    for (ImportedCard& imported : result.cards) {
        if (!imported.card.note) continue;
        for (const std::string& line : *imported.card.note)
            if (const std::string_view text = trim(line); !text.empty()) imported.report.dropped.emplace_back(text);
        imported.card.note.reset();
    }
    result.notesLeftOut = true;
}

std::string importSummary(const ImportResult& result) {
    if (result.error) return "line " + std::to_string(result.error->line) + ": " + result.error->message;
    // Spilled and dropped count cards, not items: a card with three spilled items counts once.
    // Replaced characters are summed, and skipped names are counted across all cards.
    int spilled = 0, dropped = 0, replaced = 0;
    std::map<std::string, int> skipped;
    for (const ImportedCard& card : result.cards) {
        if (!card.report.spilled.empty()) ++spilled;
        if (!card.report.dropped.empty()) ++dropped;
        replaced += card.report.replacedCharacters;
        for (const std::string& name : card.report.skipped) ++skipped[name];
    }
    std::string out = std::to_string(result.cards.size()) + (result.cards.size() == 1 ? " card" : " cards") + " imported";
    if (!result.source.empty()) out += " (columns of " + result.source + ")";
    // With the notes left out, nothing went into a note, so only dropped text is reported.
    if (result.notesLeftOut) {
        if (dropped > 0) out += ", " + std::to_string(dropped) + " with text that did not fit the card left out";
    } else {
        if (spilled > 0) out += ", " + std::to_string(spilled) + " with text moved into the note";
        if (dropped > 0) out += ", " + std::to_string(dropped) + " with text that did not fit the note";
    }
    if (replaced > 0) out += ", " + std::to_string(replaced) + " characters without a CP437 form written as ?";
    if (!skipped.empty()) {
        out += "; skipped:";
        bool first = true;
        // Names come out in alphabetical order, for example "; skipped: LOGO x1, PHOTO x3 (not
        // card text)".
        for (const auto& [name, count] : skipped) {
            out += (first ? " " : ", ") + name + " x" + std::to_string(count);
            first = false;
        }
        out += " (not card text)";
    }
    return out;
}

}  // namespace quorva::exchange
