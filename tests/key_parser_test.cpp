/*
 * Feeds scripted byte streams through parseInput and checks what they decode to: keys, mouse
 * events and untypeable items. Cases cover the escape forms of several terminals, the timeout that
 * makes Esc a key of its own, UTF-8 turned into CP437 with transliteration, bracketed paste,
 * dropped sequences and mouse reports. ScriptedBytes stands in for terminal reads and is wrapped
 * in a ByteSource, with kPause entries standing for reads that time out. decodeAll and the loops
 * in the tests call parseInput until the script is used up and the source holds nothing more.
 */
#include "platform/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace quorva {
namespace {

// Marks a quiet moment in the byte stream: a read with a timeout sees nothing.
constexpr int kPause = 0x100;

// Each read records the timeout it was given. A pause marker is used up and returns -1 only when
// the read has a timeout (timeoutMs >= 0); a read without one skips over pauses to the next byte.
// An exhausted script returns -1.
struct ScriptedBytes {
    std::vector<int> bytes;
    std::size_t next = 0;
    std::vector<int> timeouts;

    int read(int timeoutMs) {
        timeouts.push_back(timeoutMs);
        while (next < bytes.size() && bytes[next] == kPause) {
            ++next;
            if (timeoutMs >= 0) return -1;
        }
        return next < bytes.size() ? bytes[next++] : -1;
    }
};

// One transliterator for the tests of this file, as a console keeps one: ICU
// is loaded once.
Cp437Transliterator& typedText() {
    // A function-local static is built on first use and shared by all tests of the file.
    static Cp437Transliterator converter;
    return converter;
}

std::vector<int> bytesOf(const std::string& text) {
    std::vector<int> bytes;
    for (unsigned char ch : text) bytes.push_back(ch);
    return bytes;
}

// Every event the bytes decode to, in order; unknown sequences give none.
std::vector<InputEvent> decodeAll(std::vector<int> bytes, int escapeDelay = kDefaultEscapeDelayMs) {
    // The loop also runs while the source still has pending bytes, which it may hold after the
    // script is used up.
    ScriptedBytes script{std::move(bytes), 0, {}};
    ByteSource source([&](int timeout) { return script.read(timeout); });
    std::vector<InputEvent> events;
    while (script.next < script.bytes.size() || source.hasPending())
        for (const DecodedInput& item : parseInput(source, typedText(), escapeDelay))
            if (!item.untypeable) events.push_back(item.event);
    return events;
}

std::vector<int> keysOf(const std::string& text) {
    std::vector<int> codes;
    for (const InputEvent& event : decodeAll(bytesOf(text))) {
        // Every case that goes through keysOf must decode to key events only, never mouse events.
        EXPECT_FALSE(event.isMouse());
        codes.push_back(event.key);
    }
    return codes;
}

struct KeyCase {
    const char* form;  // which terminals send it
    std::string bytes;
    int key;
};

// xterm-256color and tmux-256color send the same bytes (tmux builds them from
// its own table); screen-256color inside tmux too; linux is the Linux console.
const std::vector<KeyCase> kKeyCases = {
    {"xterm", "\x1bOP", keys::F1},          {"xterm", "\x1bOQ", keys::F2},
    {"xterm", "\x1bOR", keys::F3},          {"xterm", "\x1bOS", keys::F4},
    {"xterm", "\x1b[15~", keys::F5},        {"xterm", "\x1b[17~", keys::F6},
    {"xterm", "\x1b[18~", keys::F7},        {"xterm", "\x1b[19~", keys::F8},
    {"xterm", "\x1b[20~", keys::F9},        {"xterm", "\x1b[21~", keys::F10},
    {"xterm", "\x1b[23~", keys::F11},       {"xterm", "\x1b[24~", keys::F12},
    {"xterm", "\x1b[1;3P", keys::AltF1},    {"xterm", "\x1b[1;3Q", keys::AltF2},
    {"xterm", "\x1b[1;3R", keys::AltF3},    {"xterm", "\x1b[1;3S", keys::AltF4},
    {"xterm", "\x1b[15;3~", keys::AltF5},   {"xterm", "\x1b[17;3~", keys::AltF6},
    {"xterm", "\x1b[18;3~", keys::AltF7},   {"xterm", "\x1b[19;3~", keys::AltF8},
    {"xterm", "\x1b[20;3~", keys::AltF9},   {"xterm", "\x1b[21;3~", keys::AltF10},
    {"xterm", "\x1b[A", keys::Up},          {"xterm", "\x1b[B", keys::Down},
    {"xterm", "\x1b[D", keys::Left},        {"xterm", "\x1b[C", keys::Right},
    {"DECCKM", "\x1bOA", keys::Up},         {"DECCKM", "\x1bOB", keys::Down},
    {"DECCKM", "\x1bOD", keys::Left},       {"DECCKM", "\x1bOC", keys::Right},
    {"xterm", "\x1b[1~", keys::Home},       {"xterm", "\x1b[4~", keys::End},
    {"xterm", "\x1b[H", keys::Home},        {"xterm", "\x1b[F", keys::End},
    {"DECCKM", "\x1bOH", keys::Home},       {"DECCKM", "\x1bOF", keys::End},
    {"xterm", "\x1b[5~", keys::PgUp},       {"xterm", "\x1b[6~", keys::PgDn},
    {"xterm", "\x1b[2~", keys::Ins},        {"xterm", "\x1b[3~", keys::Del},
    {"xterm", "\x1b[Z", keys::ShiftTab},
    {"xterm", "\x1b[1;5H", keys::CtrlHome}, {"xterm", "\x1b[1;5F", keys::CtrlEnd},
    {"xterm", "\x1b[5;5~", keys::CtrlPgUp}, {"xterm", "\x1b[6;5~", keys::CtrlPgDn},
    {"xterm", "\x1b[2;3~", keys::AltIns},   {"xterm", "\x1b[3;3~", keys::AltDel},
    {"xterm", "\x1b[1;2A", keys::Up},       {"xterm", "\x1b[1;5D", -115},
    {"xterm", "\x1b[1;7H", keys::CtrlHome}, {"xterm", "\x1b[1;2P", -84},
    {"xterm", "\x1b[21;5~", -103},          {"xterm", "\x1b[24;3~", -140},
    {"old xterm", "\x1bO3P", keys::AltF1},  {"old xterm", "\x1bO5H", keys::CtrlHome},
    {"linux", "\x1b[[A", keys::F1},         {"linux", "\x1b[[B", keys::F2},
    {"linux", "\x1b[[C", keys::F3},         {"linux", "\x1b[[D", keys::F4},
    {"linux", "\x1b[[E", keys::F5},
    {"PuTTY", "\x1b[11~", keys::F1},        {"PuTTY", "\x1b[12~", keys::F2},
    {"PuTTY", "\x1b[13~", keys::F3},        {"PuTTY", "\x1b[14~", keys::F4},
    {"rxvt", "\x1b[7~", keys::Home},        {"rxvt", "\x1b[8~", keys::End},
    {"Alt prefix", "\x1b=", keys::AltEquals},
    {"Alt prefix", "\x1b" "a", keys::AltA}, {"Alt prefix", "\x1bn", keys::AltN},
    {"Alt prefix", "\x1bz", keys::AltZ},    {"Alt prefix", "\x1bQ", keys::AltQ},
    {"Alt prefix", "\x1bO", keys::AltO},    {"Alt prefix", "\x1b" "1", keys::Alt1},
    {"Alt prefix", "\x1b" "9", -128},        {"Alt prefix", "\x1b" "0", keys::Alt0},
    {"Alt prefix", "\x1b-", keys::AltMinus},
    {"control", "\x19", keys::CtrlY},       {"control", "\x0d", keys::Enter},
    {"control", "\x7f", keys::Backspace},   {"control", "\x08", keys::Backspace},
    {"control", "\x09", keys::Tab},         {"control", "\x03", 3},
    {"control", "\x1a", 26},                {"text", " ", keys::Space},
    {"text", "~", '~'},
    {"keypad", "\x1bOM", keys::Enter},      {"keypad", "\x1bOk", '+'},
};

TEST(KeyParser, DecodesEveryKeyUnderEachTerminalsForms) {
    for (const KeyCase& c : kKeyCases) {
        std::string shown;
        // Bytes outside printable ASCII are shown as "\x" followed by their decimal value, since
        // std::to_string gives decimal: ESC shows as \x27.
        for (unsigned char ch : c.bytes) shown += ch < 32 || ch > 126 ? "\\x" + std::to_string(ch) : std::string(1, ch);
        EXPECT_EQ(keysOf(c.bytes), std::vector<int>{c.key}) << c.form << " " << shown;
    }
}

TEST(KeyParser, KeysSentBackToBackStaySeparate) {
    // Seven sequences of different kinds and lengths with no gaps between them must give seven
    // keys, so each sequence must end exactly where the next one starts.
    EXPECT_EQ(keysOf("\x1b[A\x1bOPab\x1b[3;3~\x1bn\r"),
              (std::vector<int>{keys::Up, keys::F1, 'a', 'b', keys::AltDel, keys::AltN, keys::Enter}));
}

TEST(KeyParser, LoneEscIsTheQuietAfterIt) {
    // Esc then a pause then a letter: Esc and the letter, not Alt+letter.
    std::vector<int> bytes = {0x1b, kPause, 'a'};
    // The pause makes the timed read after Esc return -1, so Esc stands alone and 'a' is read as a
    // separate key.
    std::vector<InputEvent> events = decodeAll(bytes);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, keys::Esc);
    EXPECT_EQ(events[1].key, 'a');

    // A lone Esc at the end of the stream also becomes Esc, as the read after it returns -1.
    EXPECT_EQ(keysOf("\x1b"), std::vector<int>{keys::Esc});
    // Esc pressed twice quickly, and Esc just before a key sequence.
    EXPECT_EQ(keysOf("\x1b\x1b"), (std::vector<int>{keys::Esc, keys::Esc}));
    EXPECT_EQ(keysOf("\x1b\x1b[B"), (std::vector<int>{keys::Esc, keys::Down}));

    // The wait after Esc is the escape delay, from ESCDELAY when set.
    ScriptedBytes script{{0x1b}, 0, {}};
    ByteSource source([&](int timeout) { return script.read(timeout); });
    // The read after Esc is the last one recorded, so its timeout is the delay parsed from "40".
    ASSERT_FALSE(parseInput(source, typedText(), escapeDelayFrom("40")).empty());
    EXPECT_EQ(script.timeouts.back(), 40);
    // An unset or non-numeric value falls back to the default delay; "0" is taken as zero.
    EXPECT_EQ(escapeDelayFrom(nullptr), kDefaultEscapeDelayMs);
    EXPECT_EQ(escapeDelayFrom("soon"), kDefaultEscapeDelayMs);
    EXPECT_EQ(escapeDelayFrom("0"), 0);
}

TEST(KeyParser, Utf8TextBecomesCp437Codes) {
    EXPECT_EQ(keysOf("\xc3\xa9\xc3\x91\xc3\xbc\xc2\xa3"), (std::vector<int>{130, 165, 129, 156}));
    EXPECT_EQ(keysOf("\xe2\x94\x80\xe2\x96\x88"), (std::vector<int>{196, 219}));  // ─ █
    // Broken sequences give nothing; what follows survives.
    EXPECT_EQ(keysOf("\xc3" "x"), std::vector<int>{'x'});
    EXPECT_EQ(keysOf("\xa9" "y"), std::vector<int>{'y'});
    // Alt with a non-ASCII character keeps the character.
    EXPECT_EQ(keysOf("\x1b\xc3\xa9"), std::vector<int>{130});
}

// The bytes of `text` as keys pressed one by one: a quiet moment after each character.
std::vector<int> pressedOneByOne(const std::string& text) {
    std::vector<int> bytes;
    for (unsigned char ch : text) {
        // A pause goes before each byte that is not a UTF-8 continuation byte (top bits 10), and
        // not before the first. A multi-byte character stays in one burst: "ab" becomes a, pause,
        // b.
        if (!bytes.empty() && (ch & 0xC0) != 0x80) bytes.push_back(kPause);
        bytes.push_back(ch);
    }
    return bytes;
}

std::vector<int> codesOf(const std::string& cp437) {
    std::vector<int> codes;
    for (unsigned char ch : cp437) codes.push_back(ch);
    return codes;
}

// Characters CP437 lacks: their transliteration, word by word, one key per
// character; or one untypeable item that the console turns into the
// field-full beep.
TEST(KeyParser, CharactersCp437LacksAreTransliteratedWordByWord) {
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<int> keys;
        // The number of untypeable items the bytes should give; these are counted apart from keys.
        int untypeable;
    };
    for (const Case& c : std::vector<Case>{
             {"s cedilla", bytesOf("\xc5\x9f"), {'s'}, 0},
             {"dotless i", bytesOf("\xc4\xb1"), {'i'}, 0},
             {"o stroke", bytesOf("\xc3\xb8"), {'o'}, 0},
             {"euro sign", bytesOf("\xe2\x82\xac" "x"), {'E', 'U', 'R', 'x'}, 0},
             {"en dash", bytesOf("\xe2\x80\x93"), {'-'}, 0},
             {"left quote", bytesOf("\xe2\x80\x9c"), {'"'}, 0},
             {"CP437 letters of a word kept", bytesOf("Dvořák"), codesOf("Dvor\xA0k"), 0},
             {"Han inside a word", bytesOf("a中b"), codesOf("azhongb"), 0},
             {"an input method's word", bytesOf("北京"), codesOf("bei jing"), 0},
             {"Cyrillic", bytesOf("Москва"), codesOf("Moskva"), 0},
             {"a Greek word at once", bytesOf("Αθήνα"), codesOf("Athena"), 0},
             {"a Greek word key by key", pressedOneByOne("Σωκράτης"), codesOf("Sokrates"), 0},
             {"a Greek letter pressed alone", bytesOf("π"), codesOf("p"), 0},
             {"a Greek symbol among other text", bytesOf("5 Ωm"), codesOf("5 \xEAm"), 0},
             {"a lone Greek symbol pasted", bytesOf("\x1b[200~π r\x1b[201~"), codesOf("\xE3 r"), 0},
             {"emoji", bytesOf("\xf0\x9f\x98\x80"), {}, 1},
         }) {
        ScriptedBytes script{c.bytes, 0, {}};
        ByteSource source([&](int timeout) { return script.read(timeout); });
        std::vector<int> keys;
        int untypeable = 0;
        // Untypeable items are counted rather than dropped, as decodeAll would drop them.
        while (script.next < script.bytes.size())
            for (const DecodedInput& item : parseInput(source, typedText())) {
                if (item.untypeable) ++untypeable;
                else keys.push_back(item.event.key);
            }
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(untypeable, c.untypeable) << c.what;
    }
}

TEST(KeyParser, BracketedPasteIsTypedText) {
    // A short local name keeps the expected lists below readable.
    const int Enter = keys::Enter;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> keys;
    };
    for (const Case& c : std::vector<Case>{
             {"line ends", "\x1b[200~a\r\nb\nc\rd\x1b[201~", {'a', Enter, 'b', Enter, 'c', Enter, 'd'}},
             {"function keys typed as nothing", "\x1b[200~x\x1b[21~\x1bOP\x1b[1;5Hy\x1b" "q\x1b[201~", {'x', 'y'}},
             {"controls dropped, tab kept", "\x1b[200~\x03\x7f" "a\tb\x1b[201~", {'a', keys::Tab, 'b'}},
             {"keys again after the end", "\x1b[200~\x1b[201~\x1b[21~\r", {keys::F10, Enter}},
             {"a paste whose end never comes", "\x1b[200~ab", {'a', 'b'}},
             {"UTF-8 in a paste", "\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", {130, 'E', 'U', 'R'}},
             {"an overlong CR (C0 8D) is no line end", "\x1b[200~a\xc0\x8d" "b\x1b[201~", {'a', 'b'}},
         }) {
        EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
    }
}

TEST(KeyParser, SequencesThatMeanNothingAreDropped) {
    // Focus reports, the keypad centre, a cursor position reply, an unknown
    // tilde key, Alt+Enter; the key after each still arrives.
    EXPECT_EQ(keysOf("\x1b[I\x1b[O\x1b[E\x1b[?1;2c\x1b[99~\x1b\r" "k"), std::vector<int>{'k'});
    // A sequence still unfinished when the stream ends gives no key at all.
    EXPECT_EQ(keysOf("\x1b[12"), std::vector<int>{});
}

TEST(KeyParser, MouseReportsGiveZeroBasedCells) {
    struct MouseCase {
        std::string bytes;
        MouseAction action;
        int row, column;
    };
    // In the "<" form the numbers are button;column;row, one-based: 80;25 gives row 24, column 79.
    // Final M is a press and m a release; button 32 is a move with a button held, giving Drag. In
    // the X10 form the three bytes after M are button, column and row, each plus 32: ' ' is button
    // 0 (press) and '!' is 1, cell 0. '#' is 3 (release), '*' column 10 (9) and '%' row 5 (4).
    const std::vector<MouseCase> cases = {
        {"\x1b[<0;1;1M", MouseAction::Press, 0, 0},
        {"\x1b[<0;80;25m", MouseAction::Release, 24, 79},
        {"\x1b[<32;12;3M", MouseAction::Drag, 2, 11},
        {"\x1b[M !!", MouseAction::Press, 0, 0},      // the old X10 form
        {"\x1b[M#*%", MouseAction::Release, 4, 9},
        {"\x1b[M@+&", MouseAction::Drag, 5, 10},
    };
    for (const MouseCase& c : cases) {
        std::vector<InputEvent> events = decodeAll(bytesOf(c.bytes));
        // substr(1) drops the leading ESC so the failure message prints readably.
        ASSERT_EQ(events.size(), 1u) << c.bytes.substr(1);
        EXPECT_EQ(events[0].mouse, c.action) << c.bytes.substr(1);
        EXPECT_EQ(events[0].row, c.row) << c.bytes.substr(1);
        EXPECT_EQ(events[0].column, c.column) << c.bytes.substr(1);
    }
    // Right button, wheel and plain motion are not the program's business.
    EXPECT_TRUE(decodeAll(bytesOf("\x1b[<2;5;5M\x1b[<64;5;5M\x1b[<35;5;5M\x1b[<2;5;5m")).empty());
}

}  // namespace
}  // namespace quorva
