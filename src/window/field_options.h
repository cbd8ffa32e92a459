#pragma once
// The options of the one-line field input, by name.

namespace quorva {

enum class FieldOption : unsigned {
    KeepContents = 0x0001,   // start with the text given; otherwise the field starts blank
    RefuseLetters = 0x0002,  // with Restrict: letters and space are refused
    RefuseDigits = 0x0004,   // with Restrict: digits are refused
    RefuseSigns = 0x0008,    // with Restrict: ".", "+" and "-" are refused
    Restrict = 0x0010,       // refuse every printable character the three above do not admit
    Upper = 0x0020,          // a-z typed as A-Z
    Lower = 0x0040,          // A-Z typed as a-z (after Upper: with both, every letter ends in lower case)
    BeepWhenFull = 0x0080,   // beep when a character finds no room
    InsDel = 0x0100,         // Ins and Del work
    HomeKey = 0x0200,        // Home works
    EndKey = 0x0400,         // End works
    StartInsert = 0x0800,    // start in insert mode (otherwise overtype)
    ExitDiscards = 0x1000,   // an exit key throws the edits away (otherwise they are kept as by Enter)
    EndWhenFull = 0x2000,    // filling the last place ends the input as Enter does
};

class FieldOptions {
public:
    constexpr FieldOptions() = default;
    constexpr FieldOptions(FieldOption option) : bits_(static_cast<unsigned>(option)) {}
    constexpr bool has(FieldOption option) const { return (bits_ & static_cast<unsigned>(option)) != 0; }
    // The options as a bit mask, each option its own bit as numbered above.
    constexpr unsigned bits() const { return bits_; }
    friend constexpr FieldOptions operator|(FieldOptions a, FieldOptions b) {
        FieldOptions both;
        both.bits_ = a.bits_ | b.bits_;
        return both;
    }

private:
    unsigned bits_ = 0;
};

constexpr FieldOptions operator|(FieldOption a, FieldOption b) { return FieldOptions(a) | FieldOptions(b); }

// The option sets the program's prompts use. The refusal options only take
// effect together with Restrict; the prompts that carry them without it have
// always passed them so, and still do.
namespace fieldOptions {
using enum FieldOption;
inline constexpr FieldOptions TextAnswer = KeepContents | BeepWhenFull | InsDel;                   // search text, names
inline constexpr FieldOptions CountAnswer = RefuseLetters | RefuseSigns | BeepWhenFull | InsDel;  // starts blank
inline constexpr FieldOptions PathAnswer = KeepContents | CountAnswer;                            // directory, capture name
inline constexpr FieldOptions ShortAnswer = RefuseSigns | Upper | Lower | InsDel | EndKey;        // lower case, blank start
inline constexpr FieldOptions YesNoAnswer = KeepContents | ShortAnswer;
static_assert(TextAnswer.bits() == 385 && CountAnswer.bits() == 394 && PathAnswer.bits() == 395 &&
              ShortAnswer.bits() == 1384 && YesNoAnswer.bits() == 1385);
}  // namespace fieldOptions

}  // namespace quorva
