/*
 * Applies one key to the field input's state without drawing: Enter and exit keys end the input,
 * editing keys move the 1-based position or shift text, and other keys pass the case and refusal
 * options before being typed. The text never changes width: insertions drop the last character and
 * deletions append a space.
 */
#include "window/field_step.h"

#include "platform/ascii_case.h"
#include "platform/key_codes.h"

namespace quorva {

namespace {

using enum FieldOption;

// With Restrict: what the refusal options leave in.
bool admitted(FieldOptions options, char ch) {
    const bool letterOrSpace = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ';
    const bool digit = ch >= '0' && ch <= '9';
    const bool sign = ch == '.' || ch == '+' || ch == '-';
    if (letterOrSpace) return !options.has(RefuseLetters);
    if (digit) return !options.has(RefuseDigits);
    if (sign) return !options.has(RefuseSigns);
    // Any other character, a comma for one, is refused under Restrict.
    return false;
}

// The character a key types after the case options, or nothing when it is refused.
std::optional<char> typedCharacter(const FieldRules& rules, int key) {
    if (key < 32 || key > 127) return std::nullopt;
    char ch = static_cast<char>(key);
    if (rules.options.has(Upper)) ch = upperAscii(ch);
    // Lower runs after Upper, so with both a typed 'a' becomes 'A' and then 'a' again.
    if (rules.options.has(Lower) && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // A non-empty allowed list replaces Restrict and the refusal options, and it is checked after
    // the case change.
    if (!rules.allowed.empty()) {
        if (rules.allowed.find(ch) == std::string_view::npos) return std::nullopt;
    } else if (rules.options.has(Restrict) && !admitted(rules.options, ch)) {
        return std::nullopt;
    }
    return ch;
}

void removeAt(std::string& text, int p) {
    text.erase(static_cast<std::size_t>(p - 1), 1);
    text.push_back(' ');
}

enum class Typed { Placed, NoRoom, Ignored };

Typed type(FieldState& field, char ch) {
    const int width = static_cast<int>(field.text.size());
    const int p = field.position;
    if (!field.insert) {
        if (p > width) return Typed::NoRoom;
        field.text[static_cast<std::size_t>(p - 1)] = ch;
        ++field.position;
        return Typed::Placed;
    }
    // Insertion pushes the last character off, so it is taken only while that place is blank:
    // width 5, "abcd ", p 2 and 'x' give "axbcd" with p 3.
    if (field.text.back() != ' ') return Typed::NoRoom;
    if (p >= width) return Typed::Ignored;  // the last place takes no insertion
    field.text.insert(static_cast<std::size_t>(p - 1), 1, ch);
    field.text.pop_back();
    ++field.position;
    return Typed::Placed;
}

}  // namespace

FieldState startField(const FieldRules& rules, std::string_view text) {
    FieldState field;
    field.text = rules.options.has(KeepContents) ? std::string(text) : std::string(text.size(), ' ');
    field.insert = rules.options.has(StartInsert);
    return field;
}

FieldStep stepField(const FieldRules& rules, FieldState state, int key) {
    FieldStep step{std::move(state)};
    FieldState& field = step.state;
    const int width = static_cast<int>(field.text.size());
    int& p = field.position;
    if (key == keys::Enter) {
        step.result = FieldResult{FieldEnd::Enter, 0};
        step.storesText = true;
        return step;
    }
    if (rules.exitKeys.contains(key)) {
        step.result = FieldResult{FieldEnd::ExitKey, key};
        step.storesText = !rules.options.has(ExitDiscards);
        return step;
    }
    switch (key) {
        // Left and Right wrap between place 1 and the place after the last: width 5, Left at 1
        // gives 6.
        case keys::Left: p = p == 1 ? width + 1 : p - 1; break;
        case keys::Right: p = p == width + 1 ? 1 : p + 1; break;
        case keys::Home:
            if (rules.options.has(HomeKey)) p = 1;
            break;
        case keys::End:
            if (rules.options.has(EndKey)) p = width + 1;
            break;
        case keys::CtrlEnd: field.insert = !field.insert; break;
        case keys::CtrlHome:
            field.text.assign(static_cast<std::size_t>(width), ' ');
            p = 1;
            break;
        case keys::Ins:
            if (rules.options.has(InsDel) && p < width) {
                field.text.insert(static_cast<std::size_t>(p - 1), 1, ' ');
                field.text.pop_back();
            }
            break;
        case keys::Del:
            // The last place can be deleted too (the character there becomes a space).
            if (rules.options.has(InsDel) && p <= width) removeAt(field.text, p);
            break;
        case keys::Backspace:
            // The cursor moves back first, so the character left of it goes: p 3 removes place 2
            // and leaves p 2.
            if (p >= 2) removeAt(field.text, --p);
            break;
        case keys::Tab:
            // Tab blanks five places from the cursor and moves past them, only when all five fit:
            // width 10, p 5 blanks places 5 to 9 and leaves p 10.
            if (p <= width - 5) {
                field.text.replace(static_cast<std::size_t>(p - 1), 5, 5, ' ');
                p += 5;
            }
            break;
        default: {
            const std::optional<char> ch = typedCharacter(rules, key);
            if (!ch) break;
            const Typed typed = type(field, *ch);
            step.beep = typed == Typed::NoRoom && rules.options.has(BeepWhenFull);
            // Only overtype can reach p = width + 1, since insertion refuses the last place, so
            // EndWhenFull ends the input only in overtype mode.
            if (typed == Typed::Placed && rules.options.has(EndWhenFull) && p > width) {
                step.result = FieldResult{FieldEnd::Enter, 0};
                step.storesText = true;
            }
            break;
        }
    }
    return step;
}

}  // namespace quorva
