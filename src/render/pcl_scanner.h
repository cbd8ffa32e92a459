#pragma once
// The grammar of the printer language, without meaning: data bytes, two-byte
// escapes (ESC and one character from '0' to '~'), and parameterised sequences
// ESC, a parameterised character ('!' to '/'), an optional group character
// ('`' to '~'), then value fields each ended by a parameter character: lower
// case continues the sequence, upper case ends it. "ESC &l1e0L" is two
// commands of group "&l". A command whose parameter is W carries that many
// bytes of binary data. Any sequence can therefore be skipped whole without
// knowing it, and input cut off anywhere ends the scan without harm.

#include <cstddef>
#include <string_view>

namespace quorva::render {

struct PclCommand {
    char family = 0;  // the parameterised character, e.g. '&'
    char group = 0;   // e.g. 'a'; 0 when the sequence has none, as in ESC "(10U"
    char letter = 0;  // the parameter character in upper case
    double value = 0;
    bool relative = false;  // the value carried a sign
    std::string_view data;  // the binary data of a W command
};

// Calls handler.data(byte), handler.escape(character), handler.command(cmd)
// and handler.malformed() in the order of the input.
template <typename Handler>
void scanPcl(std::string_view bytes, Handler& handler);

namespace scanner_detail {

constexpr char kEsc = 27;
inline bool isParameterised(unsigned char c) { return c >= '!' && c <= '/'; }
inline bool isGroup(unsigned char c) { return c >= '`' && c <= '~'; }
inline bool isFinal(unsigned char c) { return c >= '@' && c <= '^'; }
inline bool isTwoByteEscape(unsigned char c) { return c >= '0' && c <= '~'; }

// Reads a value field: blanks, a sign, digits, a decimal point, digits, blanks
// (the program's jobs write their numbers with a blank either side).
double readValue(std::string_view bytes, std::size_t& at, bool& relative);

}  // namespace scanner_detail

template <typename Handler>
void scanPcl(std::string_view bytes, Handler& handler) {
    using namespace scanner_detail;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at++]);
        if (byte != kEsc) {
            handler.data(byte);
            continue;
        }
        if (at >= bytes.size()) {
            handler.malformed();  // ESC as the last byte of the input
            return;
        }
        const unsigned char next = static_cast<unsigned char>(bytes[at]);
        if (isTwoByteEscape(next)) {
            ++at;
            handler.escape(static_cast<char>(next));
            continue;
        }
        if (!isParameterised(next)) {
            handler.malformed();  // ESC before a control code: the code is read as data
            continue;
        }
        PclCommand command;
        command.family = static_cast<char>(next);
        ++at;
        if (at < bytes.size() && isGroup(static_cast<unsigned char>(bytes[at]))) command.group = bytes[at++];
        for (;;) {
            command.value = readValue(bytes, at, command.relative);
            if (at >= bytes.size()) {
                handler.malformed();  // cut off inside the sequence
                return;
            }
            const unsigned char parameter = static_cast<unsigned char>(bytes[at]);
            const bool ends = isFinal(parameter);
            if (!ends && !isGroup(parameter)) {
                handler.malformed();  // not a parameter: the byte is read as data again
                break;
            }
            ++at;
            command.letter = static_cast<char>(ends ? parameter : parameter - ('a' - 'A'));
            command.data = {};
            if (command.letter == 'W') {
                const double wanted = command.value < 0 ? 0 : command.value;
                const std::size_t left = bytes.size() - at;
                const std::size_t size = wanted >= static_cast<double>(left) ? left : static_cast<std::size_t>(wanted);
                command.data = bytes.substr(at, size);
                at += size;
            }
            handler.command(command);
            if (ends) break;
            // Printers take a repeated prefix inside a combined sequence, as in
            // ESC "&a1l&a255M", as the sequence going on.
            if (command.group != 0 && at + 1 < bytes.size() && bytes[at] == command.family &&
                bytes[at + 1] == command.group)
                at += 2;
        }
    }
}

}  // namespace quorva::render
