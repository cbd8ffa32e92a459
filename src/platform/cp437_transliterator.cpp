#include "platform/cp437_transliterator.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/transliteration.h"

namespace quorva {

namespace {

bool isGreekLetter(char32_t ch) {
    if (ch >= 0x1F00 && ch <= 0x1FFF) return true;  // letters with their accents and breathings
    if (ch < 0x0370 || ch > 0x03FF) return false;
    // Greek punctuation and numeral signs are no letters.
    return ch != 0x0374 && ch != 0x0375 && ch != 0x037E && ch != 0x0387;
}

// Signs that ICU's Latin keeps beside the letters (ʿ for the Arabic ayin,
// combining accents): without a form of their own they are left out.
bool isModifierOrMark(char32_t ch) { return ch >= 0x02B0 && ch <= 0x036F; }

bool isSpace(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == U'\n' || ch == 0x00A0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200B) ||
           ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

// Words end at blanks and at ASCII punctuation ("Αθήνα," is the word Αθήνα).
bool endsWord(char32_t ch) {
    if (isSpace(ch) || ch < 0x20 || ch == 0x7F) return true;
    if (ch >= 0x80) return false;
    const bool alphanumeric = (ch >= U'0' && ch <= U'9') || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
    return !alphanumeric;
}

void replace(Cp437Text& out) {
    out.replacedAt.push_back(out.text.size());
    out.text.push_back('?');
}

// One character that is not part of a word: its code, its C library
// transliteration, or "?".
void convertSeparator(char32_t ch, Cp437Text& out) {
    if (ch == U'\t') ch = U' ';
    if (ch == U'\n') {
        out.text.push_back('\n');
        return;
    }
    if (ch < 0x20 || ch == 0x7F) {
        replace(out);
        return;
    }
    if (const int code = cp437::fromUnicode(ch); code >= 0) {
        out.text.push_back(static_cast<char>(code));
        return;
    }
    const std::string substitute = transliterate(ch);
    if (substitute.empty()) replace(out);
    else out.text += substitute;
}

}  // namespace

Cp437Text Cp437Transliterator::convert(std::u32string_view text, LoneGreek lone) {
    Cp437Text out;
    out.text.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (endsWord(text[i])) {
            convertSeparator(text[i++], out);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !endsWord(text[end])) ++end;
        convertWord(text.substr(i, end - i), lone, out);
        i = end;
    }
    return out;
}

void Cp437Transliterator::convertWord(std::u32string_view word, LoneGreek lone, Cp437Text& out) {
    // Greek text, not a symbol: two Greek letters, or one that CP437 lacks.
    int greekLetters = 0;
    bool greekWithoutCode = false;
    for (char32_t ch : word) {
        if (!isGreekLetter(ch)) continue;
        ++greekLetters;
        greekWithoutCode = greekWithoutCode || cp437::fromUnicode(ch) < 0;
    }
    const bool greekWord = greekLetters >= 2 || greekWithoutCode || (greekLetters == 1 && lone == LoneGreek::Letter);

    // Characters that need a transliteration of their script gather into
    // runs, taken whole: ICU reads a run of Greek or Han in its context.
    std::u32string run;
    for (char32_t ch : word) {
        const bool greekLetter = greekWord && isGreekLetter(ch);
        if (!greekLetter) {
            std::string own;
            if (const int code = cp437::fromUnicode(ch); code >= 0) own.push_back(static_cast<char>(code));
            else own = transliterate(ch);
            if (!own.empty()) {
                convertRun(run, out);
                run.clear();
                out.text += own;
                continue;
            }
        }
        run.push_back(ch);
    }
    convertRun(run, out);
}

void Cp437Transliterator::convertRun(std::u32string_view run, Cp437Text& out) {
    if (run.empty()) return;
    const std::optional<std::u32string> latin =
        support_ == ScriptSupport::Icu ? icu_.toLatin(run) : std::optional<std::u32string>{};
    // Without ICU nothing else knows these characters: none has a code, and
    // the C library either has no form for them or would give a Greek word
    // CP437's symbols.
    if (!latin) {
        for (std::size_t i = 0; i < run.size(); ++i) replace(out);
        return;
    }
    for (char32_t ch : *latin) {
        // What ICU left Greek, or left without a Latin form, has none here.
        std::string substitute;
        if (const int code = cp437::fromUnicode(ch); code >= 0) substitute.push_back(static_cast<char>(code));
        else if (ch >= 0x20 && ch != 0x7F) substitute = transliterate(ch);
        if (!isGreekLetter(ch) && !substitute.empty()) out.text += substitute;
        else if (!isModifierOrMark(ch)) replace(out);
    }
}

}  // namespace quorva
