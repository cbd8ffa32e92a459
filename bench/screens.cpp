// Runs start-up and the main loop on a key script and writes every screen the
// program waits on (the first one, then one after each key) to standard
// output, so that the benchmark's floor program draws exactly the same cells.
//
//   bench_screens KEY...      KEY: Esc, PgDn or F7
//
// Each screen: 25 x 80 cells of 6 bytes (attribute, glyph length, the glyph's
// UTF-8 bytes padded to 4), then cursor row, column and visibility.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "shell/session_state.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace {

class RecordingConsole final : public quorva::Console {
public:
    explicit RecordingConsole(std::vector<int> keys) : keys_(std::move(keys)) {}

    quorva::InputEvent readInput() override {
        writeScreen();
        if (next_ == keys_.size()) throw quorva::ScriptEnd{};
        return quorva::InputEvent{keys_[next_++]};
    }
    void tone(const quorva::Tone&) override {}
    void progress() override {}
    void pauseUntilKey(std::chrono::milliseconds) override {}
    bool hasMouse() const override { return false; }
    void showPointer(bool) override {}
    void runCommandInterpreter(const std::string&) override {}

private:
    void writeScreen() const {
        for (const auto& row : screen.cells)
            for (const quorva::Cell& cell : row) {
                const std::string glyph = quorva::cp437::glyphUtf8(cell.ch);
                unsigned char record[6] = {cell.attr, static_cast<unsigned char>(glyph.size()), 0, 0, 0, 0};
                std::memcpy(record + 2, glyph.data(), std::min<std::size_t>(glyph.size(), 4));
                std::fwrite(record, 1, sizeof record, stdout);
            }
        const unsigned char cursor[3] = {static_cast<unsigned char>(screen.cursorRow),
                                         static_cast<unsigned char>(screen.cursorColumn),
                                         static_cast<unsigned char>(screen.cursorVisible)};
        std::fwrite(cursor, 1, sizeof cursor, stdout);
    }

    std::vector<int> keys_;
    std::size_t next_ = 0;
};

int keyNamed(std::string_view name) {
    if (name == "Esc") return quorva::keys::Esc;
    if (name == "PgDn") return quorva::keys::PgDn;
    if (name == "F7") return quorva::keys::F7;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> keys;
    for (int i = 1; i < argc; ++i) {
        const int key = keyNamed(argv[i]);
        if (key == 0) {
            std::fprintf(stderr, "bench_screens: unknown key %s\n", argv[i]);
            return 2;
        }
        keys.push_back(key);
    }
    RecordingConsole console(std::move(keys));
    try {
        quorva::SessionState s(console);
        quorva::startUp(s, "");
        quorva::mainLoop(s);
    } catch (const quorva::ScriptEnd&) {
        return 0;
    } catch (const quorva::ProgramEnd&) {
        return 0;
    }
    return 1;
}
