#pragma once
// What the terminal in use can do, read once from its terminfo entry: the
// strings that place the cursor, set colours and modes and switch screens.
// Padding marks ("$<5>") are taken out: the strings go straight into the
// program's own output, not through a padding-aware writer.

#include <string>

namespace quorva {

struct TerminalCapabilities {
    std::string cursorAddress;  // cup
    std::string clearScreen;    // clear
    std::string attributesOff;  // sgr0
    std::string bold;
    std::string blink;
    std::string reverse;  // rev
    // setaf/setab take ANSI colour numbers; the older setf/setb take PC ones.
    std::string setForeground;
    std::string setBackground;
    bool pcColourNumbers = false;
    int colours = 0;  // colors; 0 without colour
    int colourPairs = 0;
    std::string cursorHidden;       // civis
    std::string cursorNormal;       // cnorm
    std::string cursorVeryVisible;  // cvvis
    std::string cursorShape;        // Ss (DECSCUSR)
    std::string cursorShapeReset;   // Se
    std::string enterAlternateScreen;  // smcup
    std::string leaveAlternateScreen;  // rmcup
    std::string keypadOff;             // rmkx: cursor keys send their normal sequences
    std::string beep;  // bel
    std::string pasteOn;  // BE, BD: bracketed paste
    std::string pasteOff;
    std::string marginsOff;  // rmam, smam
    std::string marginsOn;
    std::string resizeWindow;  // xterm's window operation: lines, columns; "" where unknown
    bool mouseReports = false;  // kmous: the terminal names its mouse report
    bool autoMargins = false;   // am: writing the last column wraps...
    bool wrapsLate = false;     // xenl: ...only when the next character comes
    int height = 0;  // lines
    int width = 0;  // cols
};

// Reads the entry of the terminal named by TERM for the terminal on
// `outputFd`; xterm and the multiplexers get the usual cursor shape and
// bracketed paste strings where their entries lack them. Throws std::runtime_error for an unknown type and for a terminal
// that cannot place the cursor ("dumb", the hardcopy types), leaving the
// terminal as it was.
TerminalCapabilities loadTerminalCapabilities(int outputFd);

// `capability` with its parameters filled in.
std::string withParameters(const std::string& capability, int first, int second = 0);

}  // namespace quorva
