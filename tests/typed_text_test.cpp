// Text as a UTF-8 terminal delivers it, typed into the running program:
// characters code page 437 lacks, and bracketed pastes.

#include "testkit.h"

namespace quorva {
namespace {

using testkit::SessionTest;

class TypedTextTest : public SessionTest {
protected:
    // Edit mode on the first card, the bytes typed there, then Esc stores the card.
    void typeIntoCard(const std::string& bytes) {
        keys({keys::Esc});
        console.pushTerminalBytes(bytes);
        keys({keys::Esc});
        runProgram();
    }
    std::string cardLine(int n) const {
        const std::string line(s.records[1].line(n));
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    int fieldFullBeeps() const {
        int count = 0;
        for (const Tone& tone : console.tones) count += tone.purpose == TonePurpose::FieldFull;
        return count;
    }
};

TEST_F(TypedTextTest, CharactersCp437LacksAreTypedAsTheirTransliteration) {
    // ş ı İ ø ł, the euro sign, an em dash and typographic quotes; é is in CP437.
    typeIntoCard("\xc5\x9f\xc4\xb1\xc4\xb0\xc3\xb8\xc5\x82 \xe2\x82\xac" "5 \xe2\x80\x94 \xe2\x80\x9c" "a\xe2\x80\x9d \xc3\xa9");
    EXPECT_EQ(cardLine(1), "siIol EUR5 -- \"a\" \x82");
    EXPECT_EQ(fieldFullBeeps(), 0);
}

TEST_F(TypedTextTest, OtherScriptsAreTypedInLatinLettersAndAnEmojiBeeps) {
    // An input method's word at once; a Greek word key by key, each letter a
    // letter of the word (never CP437's Σ or τ); an emoji has no form and beeps.
    keys({keys::Esc});
    console.pushTerminalBytes("\xe5\x8c\x97\xe4\xba\xac\xf0\x9f\x98\x80 ");
    for (const char* letter : {"Σ", "ω", "κ", "ρ", "ά", "τ", "η", "ς"}) console.pushTerminalBytes(letter);
    keys({keys::Esc});
    runProgram();
    EXPECT_EQ(cardLine(1), "bei jing Sokrates");
    EXPECT_EQ(fieldFullBeeps(), 1);
}

TEST_F(TypedTextTest, PastedAddressFillsOneCardLinePerLine) {
    // CR LF, LF and CR each end a line; the cursor-up sequence inside the
    // paste is typed as nothing, and so is a control character (a bell).
    typeIntoCard("\x1b[200~Ada Lovelace\r\n12 Analytical Way\nLondon\x1b[A\x07\rW1 \xe2\x82\xac\x1b[201~");
    EXPECT_EQ(cardLine(1), "Ada Lovelace");
    EXPECT_EQ(cardLine(2), "12 Analytical Way");
    EXPECT_EQ(cardLine(3), "London");
    EXPECT_EQ(cardLine(4), "W1 EUR");
    EXPECT_EQ(cardLine(5), "");
}

TEST_F(TypedTextTest, KeysAfterAPasteAreKeysAgain) {
    // After the paste's end, Esc [ A is the Up key once more: back to line 1,
    // at the column the paste left the cursor in.
    typeIntoCard("\x1b[200~one\rtwo\x1b[201~\x1b[AX");
    EXPECT_EQ(cardLine(1), "oneX");
    EXPECT_EQ(cardLine(2), "two");
}

}  // namespace
}  // namespace quorva
