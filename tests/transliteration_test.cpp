// Text of every script as CP437 card text, word by word: through ICU where
// it is installed, through the C library alone where it is not.

#include "platform/cp437_transliterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/text_codec.h"

namespace quorva {
namespace {

// Fixtures are written as UTF-8 and decoded to code points first, so the converter only ever sees
// characters, never raw bytes.
std::u32string charactersOf(const std::string& utf8) { return exchange::decodeUtf8(utf8).value(); }

// One row: the script's label, printed with any failure, the input as UTF-8 and the exact bytes
// expected out.
struct Name {
    const char* script;
    std::string utf8;
    std::string cp437;
};

TEST(Transliteration, NamesOfADozenScriptsBecomeLatinLetters) {
    // Default-constructed, unlike the CLibraryOnly converter below; rows such as Chinese and Thai
    // expect a transliteration from it that the C-library-only converter does not give.
    Cp437Transliterator converter;
    for (const Name& name : std::vector<Name>{
             {"Greek", "Γιώργος Παπαδόπουλος", "Giorgos Papadopoulos"},
             {"Greek capitals", "ΑΘΗΝΑ", "ATHENA"},
             {"Russian", "Москва, ул. Тверская", "Moskva, ul. Tverskaa"},
             {"Ukrainian", "Київ", "Kiiv"},
             {"Chinese", "北京", "bei jing"},
             {"Japanese kana", "ヤマダ タロウ", "yamada tarou"},
             {"Korean", "서울", "seoul"},
             {"Hebrew", "דוד כהן", "dwd khn"},
             {"Arabic, its ayin sign left out", "محمد علي", "mhmd ly"},
             {"Devanagari", "दिल्ली", "dilli"},
             {"Armenian", "Երևան", "Erevan"},
             {"Georgian", "თბილისი", "tbilisi"},
             {"Thai", "กรุงเทพ", "krungtheph"},
         }) {
        const Cp437Text text = converter.convert(charactersOf(name.utf8));
        EXPECT_EQ(text.text, name.cp437) << name.script;
        // Zero replacements means no character of these names fell back to "?".
        EXPECT_EQ(text.replaced(), 0) << name.script;
    }
}

TEST(Transliteration, LettersCp437HasStayAndGreekSymbolsNeverMixIntoAGreekWord) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp437;
        // Only the lone π row overrides this; every other row converts with Symbol.
        LoneGreek lone = LoneGreek::Symbol;
    };
    Cp437Transliterator converter;
    // A hex escape takes every hex digit after it, so "L\xA2" "dz" is split into two literals;
    // written as one, the d would join the escape.
    for (const Case& c : std::vector<Case>{
             {"Czech: á kept, ř transliterated", "Dvořák", "Dvor\xA0k"},
             {"Polish", "Łódź", "L\xA2" "dz"},
             {"Danish, all in CP437", "Kierkegård", "Kierkeg\x86rd"},
             {"Greek ά is never CP437's α", "ά", "a"},
             {"a Greek word holding CP437's letters", "Σοφία", "Sophia"},
             {"a lone π among other text", "2π r", "2\xE3 r"},
             {"CP437's Ω in a unit", "5 Ωm", "5 \xEAm"},
             {"a lone Greek letter as a letter", "π", "p", LoneGreek::Letter},
             {"symbols", "€ — “x”", "EUR -- \"x\""},
             {"line ends and tabs", "a\tb\nc", "a b\nc"},
         }) {
        EXPECT_EQ(converter.convert(charactersOf(c.utf8), c.lone).text, c.cp437) << c.what;
    }
    // What has no form at all is "?", and where it stands is known.
    const Cp437Text emoji = converter.convert(charactersOf("a\U0001F600b\x07"));
    EXPECT_EQ(emoji.text, "a?b?");
    EXPECT_EQ(emoji.replaced(), 2);
    EXPECT_EQ(emoji.replacedAt, (std::vector<std::size_t>{1, 3}));
}

TEST(Transliteration, WithoutIcuTheCLibraryAloneAndNoGreekSymbols) {
    Cp437Transliterator converter(ScriptSupport::CLibraryOnly);
    struct Case {
        std::string utf8;
        std::string cp437;
        int replaced;
    };
    // Greek and Cyrillic count one replacement per letter, five for Αθήνα and six for Москва,
    // while the lone π still takes its CP437 symbol with no replacement.
    for (const Case& c : std::vector<Case>{
             {"Dvořák", "Dvor\xA0k", 0},
             {"€5", "EUR5", 0},
             // The C library would write ά as α: a Greek word has no readable form here.
             {"Αθήνα", "?????", 5},
             {"ά", "?", 1},
             {"Москва", "??????", 6},
             {"2π r", "2\xE3 r", 0},
         }) {
        const Cp437Text text = converter.convert(charactersOf(c.utf8));
        EXPECT_EQ(text.text, c.cp437) << c.utf8;
        EXPECT_EQ(text.replaced(), c.replaced) << c.utf8;
    }
}

}  // namespace
}  // namespace quorva
