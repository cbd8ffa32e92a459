/*
 * Gives the test console its input and lets tests read its screen: readInput takes events from the
 * front of script, sounding the field-full tone for each untypeable item, and throws once the
 * script is used up; pushTerminalBytes fills script through parseInput; the other methods read
 * cells back.
 */
#include "platform/headless_console.h"

#include "platform/key_parser.h"

namespace quorva {

InputEvent HeadlessConsole::readInput() {
    runWhenShown();
    for (;;) {
        if (script.empty()) {
            if (endSignal != 0) throw TerminationRequest{endSignal};
            throw ScriptEnd{};
        }
        const DecodedInput item = script.front();
        script.pop_front();
        if (!item.untypeable) return item.event;
        tone(kFieldFullBeep);
    }
}

void HeadlessConsole::pushTerminalBytes(const std::string& bytes) {
    std::size_t next = 0;
    // The reader answers -1 once every byte is taken, so parseInput stops there; bytes it handed
    // back stay pending and are parsed on a later round.
    ByteSource source([&](int) { return next < bytes.size() ? static_cast<unsigned char>(bytes[next++]) : -1; });
    while (next < bytes.size() || source.hasPending())
        for (const DecodedInput& item : parseInput(source, typedText_)) script.push_back(item);
}

std::string HeadlessConsole::rowText(int row) const {
    std::string text;
    for (const Cell& cell : screen.cells[row]) text.push_back(static_cast<char>(cell.ch));
    return text;
}

std::string HeadlessConsole::textAt(int row, int column, int length) const {
    std::string text;
    for (int c = column - 1; c < column - 1 + length && c < kScreenColumns; ++c)
        text.push_back(static_cast<char>(screen.at(row - 1, c).ch));
    return text;
}

int HeadlessConsole::alertTones() const {
    int count = 0;
    for (const Tone& tone : tones)
        if (tone.purpose == TonePurpose::Alert) ++count;
    return count;
}

}  // namespace quorva
