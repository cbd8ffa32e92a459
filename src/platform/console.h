#pragma once
// The console seam: an 80 x 25 PC text screen owned by the program, plus the
// keyboard, mouse, speaker and command interpreter behind it. Everything above
// platform/ draws into `Screen` and reads keys through `Console`; the terminal
// console shows the buffer in a real terminal, the headless console serves tests.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace quorva {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
    std::uint8_t ch = ' ';     // CP437 code
    std::uint8_t attr = 0x07;  // high nibble background, low nibble foreground
    bool operator==(const Cell&) const = default;
};

// The screen buffer. Rows and columns are 0-based here; the window layer and
// the screen helpers translate the 1-based positions used everywhere else.
struct Screen {
    std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = false;
    int cursorTop = 6;     // cursor shape as PC scan lines (start, end)
    int cursorBottom = 7;

    Cell& at(int row, int column) { return cells[row][column]; }
    const Cell& at(int row, int column) const { return cells[row][column]; }
    static bool inside(int row, int column) {
        return row >= 0 && row < kScreenRows && column >= 0 && column < kScreenColumns;
    }
};

// Mouse actions as the window layer sees them: positions are 0-based cells.
enum class MouseAction { None, Press, Release, Drag };

struct InputEvent {
    int key = 0;  // KeyCode: character code, or minus the scan code of an extended key
    MouseAction mouse = MouseAction::None;
    int row = 0;
    int column = 0;
    bool isMouse() const { return mouse != MouseAction::None; }
};

// What a console decodes from its input: an event, or a character typed that
// has no CP437 form and no transliteration. The console sounds the field-full
// beep for such a character instead of passing it on.
struct DecodedInput {
    InputEvent event;
    bool untypeable = false;
};

// What a tone is for. A console may sound each differently: a terminal has
// one bell, and rings it for a refusal but not for every record stepped over.
enum class TonePurpose {
    Alert,        // an error or a refusal
    RecordClick,  // edit mode stepping from one record to the next
    FieldFull,    // a field that cannot take another character
};

struct Tone {
    TonePurpose purpose;
    int hertz;
    double ticks;  // PC clock ticks, 18.2 per second
};

inline constexpr Tone kAlertTone{TonePurpose::Alert, 950, 1};
inline constexpr Tone kRecordClick{TonePurpose::RecordClick, 90, 0.25};
// An untypeable character sounds the same as a full field.
inline constexpr Tone kFieldFullBeep{TonePurpose::FieldFull, 800, 4};

// Thrown by the headless console when its key script is used up.
struct ScriptEnd {};

// Thrown by a console's wait for input when the program was asked to end
// (SIGHUP, SIGTERM): the program keeps the user's work and ends.
struct TerminationRequest {
    int signal = 0;
};

class Console {
public:
    virtual ~Console() = default;

    // Waits for the next key or mouse event. Output is flushed before waiting.
    // Throws TerminationRequest when the program has been asked to end.
    virtual InputEvent readInput() = 0;
    virtual void tone(const Tone& tone) = 0;
    // Lets a long operation show progress: flushes at a bounded rate.
    virtual void progress() = 0;
    // Shows the screen for a moment: until a key is pressed or `most` has
    // passed. The key is left for the next read.
    virtual void pauseUntilKey(std::chrono::milliseconds most) = 0;
    // Mouse reporting available (the pointer operations do nothing without it).
    virtual bool hasMouse() const = 0;
    virtual void showPointer(bool shown) = 0;
    // Runs the interactive command interpreter with the terminal in its normal
    // mode, after showing `banner` on a cleared screen; returns when it exits.
    virtual void runCommandInterpreter(const std::string& banner) = 0;

    // Work that waits until the screen is shown (the syncs of the backups made
    // at start-up): done once, at the next wait for input, after the screen
    // is flushed and before any key is taken. It may draw; that is shown too.
    void whenShown(std::function<void()> work) { whenShown_ = std::move(work); }

    Screen screen;

protected:
    // Runs the work given to whenShown; false when there was none.
    bool runWhenShown() {
        if (!whenShown_) return false;
        const std::function<void()> work = std::move(whenShown_);
        whenShown_ = nullptr;
        work();
        return true;
    }

private:
    std::function<void()> whenShown_;
};

// Reads the next key, dropping mouse events.
inline int readKeyCode(Console& console) {
    for (;;) {
        InputEvent event = console.readInput();
        if (!event.isMouse()) return event.key;
    }
}

}  // namespace quorva
