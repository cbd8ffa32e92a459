#pragma once
// The console on a real terminal: the screen buffer shown with the terminal's
// terminfo strings (each cell as its CP437 glyph, PC colours as ANSI colours,
// only the changed cells, each update in one write), keys decoded from the
// raw input bytes, the bell for tones, xterm mouse reports.

#include <memory>
#include <string>

#include "platform/console.h"

namespace quorva {

class TerminalConsole final : public Console {
public:
    // Takes over the terminal on standard input and output; throws
    // std::runtime_error when there is none or its type is unknown.
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    InputEvent readInput() override;
    void tone(const Tone& tone) override;
    void progress() override;
    void pauseUntilKey(std::chrono::milliseconds most) override;
    bool hasMouse() const override;
    void showPointer(bool shown) override;
    void runCommandInterpreter(const std::string& banner) override;

    // Gives the terminal back as it was found. Safe to call more than once;
    // the destructor calls it too.
    void restore();

private:
    struct State;  // keeps the terminal's state out of every other file
    std::unique_ptr<State> state_;
};

}  // namespace quorva
