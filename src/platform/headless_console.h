#pragma once
// The console for tests: the same screen buffer, a scripted queue of input
// events and a record of what was asked of the speaker and the shell.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437_transliterator.h"

namespace quorva {

class HeadlessConsole final : public Console {
public:
    InputEvent readInput() override;
    void tone(const Tone& tone) override { tones.push_back(tone); }
    void progress() override { ++progressCalls; }
    void pauseUntilKey(std::chrono::milliseconds) override { pausedScreens.push_back(screen); }
    bool hasMouse() const override { return mouse; }
    void showPointer(bool shown) override { pointerShown = shown && mouse; }
    void runCommandInterpreter(const std::string& banner) override {
        shellBanners.push_back(banner);
        if (duringCommandInterpreter) duringCommandInterpreter();
    }

    void pushKey(int key) { script.push_back({InputEvent{key}}); }
    void pushKeys(const std::vector<int>& keys) {
        for (int key : keys) pushKey(key);
    }
    void pushText(const std::string& text) {
        for (unsigned char ch : text) pushKey(ch);
    }
    void pushMouse(MouseAction action, int row, int column) {
        script.push_back({InputEvent{0, action, row, column}});
    }
    // Bytes as a UTF-8 terminal sends them (typed characters, a bracketed
    // paste), decoded as the terminal console decodes them.
    void pushTerminalBytes(const std::string& bytes);

    // The screen row (0-based) as text, CP437 bytes unchanged.
    std::string rowText(int row) const;
    // Text of `length` cells from (row, column), both 1-based.
    std::string textAt(int row, int column, int length) const;
    std::uint8_t attrAt(int row, int column) const { return screen.at(row - 1, column - 1).attr; }
    int alertTones() const;

    std::deque<DecodedInput> script;
    // When not 0, a used-up script ends as a terminal console's wait does when
    // this signal asked the program to end.
    int endSignal = 0;
    std::vector<Tone> tones;
    std::vector<std::string> shellBanners;
    // What the user does in the shell, run while the program waits for it.
    std::function<void()> duringCommandInterpreter;
    int progressCalls = 0;
    std::vector<Screen> pausedScreens;  // the screen at each pause, which returns at once
    bool mouse = false;
    bool pointerShown = false;

private:
    Cp437Transliterator typedText_;
};

}  // namespace quorva
