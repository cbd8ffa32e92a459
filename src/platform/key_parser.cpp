#include "platform/key_parser.h"

#include <array>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace quorva {

int ByteSource::get(int timeoutMs) {
    if (!pending_.empty()) {
        int byte = pending_.back();
        pending_.pop_back();
        return byte;
    }
    return reader_(timeoutMs);
}

int escapeDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') return kDefaultEscapeDelayMs;
    char* end = nullptr;
    long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscapeDelayMs;
    return static_cast<int>(ms);
}

namespace {

constexpr int kEsc = 0x1B;

// The keys that terminals send with modifiers, and their PC codes plain, with
// Shift, with Ctrl and with Alt (Shift leaves the cursor keys unchanged on a PC).
enum class Named { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
                   F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

struct PcCodes {
    int plain, shift, ctrl, alt;
};

constexpr std::array<PcCodes, 22> kPcCodes = {{
    {-72, -72, -141, -152},    // Up
    {-80, -80, -145, -160},    // Down
    {-75, -75, -115, -155},    // Left
    {-77, -77, -116, -157},    // Right
    {-71, -71, -119, -151},    // Home
    {-79, -79, -117, -159},    // End
    {-73, -73, -132, -153},    // PgUp
    {-81, -81, -118, -161},    // PgDn
    {-82, -82, -146, -162},    // Ins
    {-83, -83, -147, -163},    // Del
    {-59, -84, -94, -104},  {-60, -85, -95, -105},  {-61, -86, -96, -106},  {-62, -87, -97, -107},
    {-63, -88, -98, -108},  {-64, -89, -99, -109},  {-65, -90, -100, -110}, {-66, -91, -101, -111},
    {-67, -92, -102, -112}, {-68, -93, -103, -113}, {-133, -135, -137, -139}, {-134, -136, -138, -140},
}};

// `modifier` is the xterm parameter: 1 + a bit mask of 1 Shift, 2 Alt, 4 Ctrl
// (8 Meta counts as Alt). A PC has one code per key and shift state, so Ctrl
// wins over Alt, and Alt over Shift.
InputEvent namedKey(Named key, int modifier) {
    const PcCodes& codes = kPcCodes[static_cast<std::size_t>(key)];
    const int bits = modifier > 1 ? modifier - 1 : 0;
    int code = codes.plain;
    if (bits & 4) code = codes.ctrl;
    else if (bits & (2 | 8)) code = codes.alt;
    else if (bits & 1) code = codes.shift;
    return InputEvent{code};
}

std::optional<Named> cursorFinal(int final) {
    switch (final) {
        case 'A': return Named::Up;
        case 'B': return Named::Down;
        case 'C': return Named::Right;
        case 'D': return Named::Left;
        case 'H': return Named::Home;
        case 'F': return Named::End;
        case 'P': return Named::F1;
        case 'Q': return Named::F2;
        case 'R': return Named::F3;
        case 'S': return Named::F4;
        default: return std::nullopt;
    }
}

// ESC [ n ~ : the VT220 editing and function keys.
std::optional<Named> tildeKey(int number) {
    switch (number) {
        case 1: case 7: return Named::Home;  // 7 and 8: rxvt
        case 2: return Named::Ins;
        case 3: return Named::Del;
        case 4: case 8: return Named::End;
        case 5: return Named::PgUp;
        case 6: return Named::PgDn;
        case 11: case 12: case 13: case 14: case 15:
            return static_cast<Named>(static_cast<int>(Named::F1) + number - 11);
        case 17: case 18: case 19: case 20: case 21:
            return static_cast<Named>(static_cast<int>(Named::F6) + number - 17);
        case 23: return Named::F11;
        case 24: return Named::F12;
        default: return std::nullopt;
    }
}

std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> values{0};
    for (char ch : parameters) {
        if (ch == ';' || ch == ':') {
            values.push_back(0);
        } else if (ch >= '0' && ch <= '9') {
            if (values.back() < 100000) values.back() = values.back() * 10 + (ch - '0');
        }
    }
    return values;
}

int parameter(const std::vector<int>& values, std::size_t index, int fallback) {
    return index < values.size() && values[index] != 0 ? values[index] : fallback;
}

// Button byte of a mouse report: low two bits the button (3 = released, in
// the old form), 32 motion, 64 wheel. Only the left button matters here.
std::optional<InputEvent> mouseEvent(int button, bool released, int column1, int row1) {
    const int which = button & 3;
    const bool motion = (button & 32) != 0;
    if ((button & 64) || column1 < 1 || row1 < 1) return std::nullopt;
    MouseAction action = MouseAction::None;
    if (released) action = which == 0 ? MouseAction::Release : MouseAction::None;
    else if (which == 3) action = motion ? MouseAction::None : MouseAction::Release;
    else if (which == 0) action = motion ? MouseAction::Drag : MouseAction::Press;
    if (action == MouseAction::None) return std::nullopt;
    return InputEvent{0, action, row1 - 1, column1 - 1};
}

// After ESC [ < : "b;x;y" then M (press, motion) or m (release).
std::optional<InputEvent> sgrMouse(ByteSource& in) {
    std::string text;
    for (;;) {
        int byte = in.get(kSequenceDelayMs);
        if (byte < 0 || text.size() > 32) return std::nullopt;
        if (byte == 'M' || byte == 'm') {
            std::vector<int> values = numbers(text);
            if (values.size() != 3) return std::nullopt;
            return mouseEvent(values[0], byte == 'm', values[1], values[2]);
        }
        if ((byte < '0' || byte > '9') && byte != ';') return std::nullopt;
        text.push_back(static_cast<char>(byte));
    }
}

// After ESC [ M : three bytes, each the value plus 32 (positions 1-based).
std::optional<InputEvent> legacyMouse(ByteSource& in) {
    std::array<int, 3> bytes{};
    for (int& byte : bytes) {
        byte = in.get(kSequenceDelayMs);
        if (byte < 32) return std::nullopt;
    }
    return mouseEvent(bytes[0] - 32, false, bytes[1] - 32, bytes[2] - 32);
}

// `pasteStarts` is set for ESC [ 2 0 0 ~, the start of a bracketed paste.
std::optional<InputEvent> csi(ByteSource& in, bool& pasteStarts) {
    int byte = in.get(kSequenceDelayMs);
    if (byte < 0) return std::nullopt;
    // The Linux console and PuTTY: ESC [ [ A .. E are F1 .. F5.
    if (byte == '[') {
        int letter = in.get(kSequenceDelayMs);
        if (letter >= 'A' && letter <= 'E')
            return namedKey(static_cast<Named>(static_cast<int>(Named::F1) + letter - 'A'), 1);
        return std::nullopt;
    }
    if (byte == '<') return sgrMouse(in);
    if (byte == 'M') return legacyMouse(in);

    std::string parameters;
    bool privateMarker = false;
    while (byte >= 0x20 && byte <= 0x3F) {
        if (byte == '?' || byte == '>' || byte == '=' || byte == '<') privateMarker = true;
        parameters.push_back(static_cast<char>(byte));
        if (parameters.size() > 32) return std::nullopt;
        byte = in.get(kSequenceDelayMs);
    }
    if (byte < 0x40 || byte > 0x7E) {
        // Not a sequence after all: hand the stray byte back as ordinary input.
        if (byte >= 0) in.unget(byte);
        return std::nullopt;
    }
    // Replies to queries (ESC [ ? ...) carry no key.
    if (privateMarker) return std::nullopt;

    std::vector<int> values = numbers(parameters);
    if (byte == 'Z') return InputEvent{keys::ShiftTab};
    if (byte == '~') {
        if (values[0] == 200) pasteStarts = true;
        std::optional<Named> key = tildeKey(values[0]);
        if (!key) return std::nullopt;
        return namedKey(*key, parameter(values, 1, 1));
    }
    if (std::optional<Named> key = cursorFinal(byte)) return namedKey(*key, parameter(values, 1, 1));
    return std::nullopt;  // focus reports (I, O), the keypad centre (E) ...
}

// After ESC O : cursor and F1-F4 keys in application mode, sometimes with a
// modifier digit (ESC O 5 P), and the keypad in application mode.
std::optional<InputEvent> ss3(ByteSource& in) {
    int byte = in.get(kSequenceDelayMs);
    if (byte < 0) return InputEvent{keys::AltO};  // Alt+O on its own
    int modifier = 1;
    while (byte >= '0' && byte <= '9') {
        modifier = byte - '0';
        byte = in.get(kSequenceDelayMs);
    }
    if (std::optional<Named> key = cursorFinal(byte)) return namedKey(*key, modifier);
    if (byte == 'M') return InputEvent{keys::Enter};
    if (byte >= 'j' && byte <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        return InputEvent{kKeypad[byte - 'j']};
    }
    return std::nullopt;
}

// ESC followed by one more byte: Alt held with that key.
std::optional<InputEvent> altKey(ByteSource& in, int byte) {
    if (byte < 128) {
        if (int code = keys::altLetter(static_cast<char>(byte)); code != 0) return InputEvent{code};
    }
    if (byte == '=') return InputEvent{keys::AltEquals};
    if (byte == '-') return InputEvent{keys::AltMinus};
    if (byte >= '1' && byte <= '9') return InputEvent{keys::Alt1 - (byte - '1')};
    if (byte == '0') return InputEvent{keys::Alt0};
    // A non-ASCII character typed with Alt: keep the character, drop the Alt.
    if (byte >= 0x80) in.unget(byte);
    return std::nullopt;
}

// The rest of a UTF-8 character after its lead byte; a broken one gives nothing.
std::optional<char32_t> utf8Character(ByteSource& in, int lead, int timeoutMs) {
    int length = 0;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 1, ch = static_cast<char32_t>(lead & 0x1F);
    else if (lead >= 0xE0 && lead <= 0xEF) length = 2, ch = static_cast<char32_t>(lead & 0x0F);
    else if (lead >= 0xF0 && lead <= 0xF4) length = 3, ch = static_cast<char32_t>(lead & 0x07);
    else return std::nullopt;  // a stray continuation byte
    for (int i = 0; i < length; ++i) {
        int byte = in.get(timeoutMs);
        if (byte < 0x80 || byte > 0xBF) {
            if (byte >= 0) in.unget(byte);
            return std::nullopt;
        }
        ch = (ch << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    return ch;
}

bool isText(int byte) { return byte >= 0x20 && byte != 0x7F; }

// Adds one byte of text (ASCII, or the lead of a UTF-8 character) to `text`.
void addTextByte(ByteSource& in, int byte, int timeoutMs, std::u32string& text) {
    if (byte < 0x80) text.push_back(static_cast<char32_t>(byte));
    else if (std::optional<char32_t> ch = utf8Character(in, byte, timeoutMs)) text.push_back(*ch);
}

// Text as card keys: CP437 codes, transliterations (one key per character,
// € as E, U, R), and an untypeable item for each character without a form.
void typeText(std::u32string_view text, Cp437Transliterator& converter, LoneGreek lone, std::vector<DecodedInput>& out) {
    const Cp437Text cp437 = converter.convert(text, lone);
    std::size_t nextReplaced = 0;
    for (std::size_t i = 0; i < cp437.text.size(); ++i) {
        if (nextReplaced < cp437.replacedAt.size() && cp437.replacedAt[nextReplaced] == i) {
            ++nextReplaced;
            out.push_back({InputEvent{}, true});
        } else {
            out.push_back({InputEvent{static_cast<unsigned char>(cp437.text[i])}});
        }
    }
}

// Text typed outside a paste: the character just typed, with whatever text
// came with it at once (an input method's word, a paste the terminal did
// not mark), read up to the first key that is not text.
std::vector<DecodedInput> typedText(ByteSource& in, int first, Cp437Transliterator& converter) {
    std::u32string text;
    addTextByte(in, first, kSequenceDelayMs, text);
    for (int byte = in.get(0); byte >= 0; byte = in.get(0)) {
        if (!isText(byte)) {
            in.unget(byte);
            break;
        }
        addTextByte(in, byte, kSequenceDelayMs, text);
    }
    std::vector<DecodedInput> out;
    // One character alone is a key pressed: a Greek one is a letter of Greek text.
    typeText(text, converter, text.size() == 1 ? LoneGreek::Letter : LoneGreek::Symbol, out);
    return out;
}

// Skips an escape sequence inside a paste; true when it was the paste's end (ESC [ 2 0 1 ~).
bool pasteEscape(ByteSource& in) {
    const int next = in.get(kPasteDelayMs);
    if (next == 'O') {
        in.get(kPasteDelayMs);
        return false;
    }
    if (next != '[') return false;  // ESC and one more byte, or nothing
    std::string parameters;
    int byte = in.get(kPasteDelayMs);
    while (byte >= 0x20 && byte <= 0x3F && parameters.size() <= 32) {
        parameters.push_back(static_cast<char>(byte));
        byte = in.get(kPasteDelayMs);
    }
    return byte == '~' && parameters == "201";
}

// The text of a bracketed paste, after its start sequence, up to its end.
std::vector<DecodedInput> pastedText(ByteSource& in, Cp437Transliterator& converter) {
    std::vector<DecodedInput> out;
    std::u32string text;  // the text since the last line end or key
    auto typeSoFar = [&] {
        typeText(text, converter, LoneGreek::Symbol, out);
        text.clear();
    };
    for (;;) {
        const int byte = in.get(kPasteDelayMs);
        if (byte < 0) break;  // the end never came
        if (byte == kEsc) {
            typeSoFar();
            if (pasteEscape(in)) break;
        } else if (byte == '\r' || byte == '\n') {
            typeSoFar();
            // CR, LF and CR LF each end one line.
            if (byte == '\r') {
                const int after = in.get(kPasteDelayMs);
                if (after >= 0 && after != '\n') in.unget(after);
            }
            out.push_back({InputEvent{keys::Enter}});
        } else if (byte == '\t') {
            typeSoFar();
            out.push_back({InputEvent{keys::Tab}});
        } else if (isText(byte)) {
            addTextByte(in, byte, kPasteDelayMs, text);
        }
        // Other control characters are typed as nothing.
    }
    typeSoFar();
    return out;
}

std::vector<DecodedInput> one(std::optional<InputEvent> event) {
    if (!event) return {};
    return {DecodedInput{*event}};
}

}  // namespace

std::vector<DecodedInput> parseInput(ByteSource& in, Cp437Transliterator& converter, int escapeDelayMs) {
    const int byte = in.get(-1);
    if (byte < 0) return {};
    if (byte == kEsc) {
        const int next = in.get(escapeDelayMs);
        if (next < 0) return one(InputEvent{keys::Esc});
        if (next == '[') {
            bool pasteStarts = false;
            std::optional<InputEvent> key = csi(in, pasteStarts);
            return pasteStarts ? pastedText(in, converter) : one(key);
        }
        if (next == 'O') return one(ss3(in));
        if (next == kEsc) {
            // Two Esc presses in a row, or Esc just before a sequence.
            in.unget(next);
            return one(InputEvent{keys::Esc});
        }
        return one(altKey(in, next));
    }
    if (byte == 127) return one(InputEvent{keys::Backspace});
    if (byte == 0) return {};  // Ctrl+Space has no PC character
    if (!isText(byte)) return one(InputEvent{byte});
    return typedText(in, byte, converter);
}

}  // namespace quorva
