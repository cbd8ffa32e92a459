#include "platform/headless_console.h"

namespace quorva {

InputEvent HeadlessConsole::readInput() {
    if (script.empty()) {
        if (endSignal != 0) throw TerminationRequest{endSignal};
        throw ScriptEnd{};
    }
    InputEvent event = script.front();
    script.pop_front();
    return event;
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
    for (const ToneRecord& tone : tones)
        if (tone.hertz == 950) ++count;
    return count;
}

}  // namespace quorva
