#pragma once
// Unicode text as CP437 card text, word by word. The characters CP437 has
// stay as they are (é, ü, ñ, box pieces); the others are transliterated:
// Latin letters and symbols through the C library (ş gives s, € EUR), words
// of other scripts through ICU (Αθήνα gives Athena, Москва Moskva, 北京
// "bei jing"), and without ICU as the C library can. A Greek word is
// written in Latin letters as a whole: CP437's few Greek symbols (α, Σ, π
// ...) are never mixed into it, and stay themselves only where one stands
// alone among other text (a lone π, "5 Ωm").

#include <string>
#include <string_view>
#include <vector>

#include "platform/icu_latin.h"

namespace quorva {

// Which transliterations are used: ICU's where it is installed, or the C
// library's alone (what the program does without ICU).
enum class ScriptSupport { Icu, CLibraryOnly };

// Whether a Greek letter on its own is CP437's symbol or a letter of Greek
// text: a key pressed on a Greek keyboard comes alone, yet it is one letter
// of a word.
enum class LoneGreek { Symbol, Letter };

struct Cp437Text {
    std::string text;
    std::vector<std::size_t> replacedAt;  // where the characters without any form stand in `text`, as "?"

    int replaced() const { return static_cast<int>(replacedAt.size()); }
};

class Cp437Transliterator {
public:
    explicit Cp437Transliterator(ScriptSupport support = ScriptSupport::Icu) : support_(support) {}

    // Control characters are never taken as codes: a tab is a blank, a line
    // end stays a line end, others are replaced.
    Cp437Text convert(std::u32string_view text, LoneGreek lone = LoneGreek::Symbol);

private:
    void convertWord(std::u32string_view word, LoneGreek lone, Cp437Text& out);
    void convertRun(std::u32string_view run, Cp437Text& out);

    ScriptSupport support_;
    IcuLatin icu_;
};

}  // namespace quorva
