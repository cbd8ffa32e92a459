/*
 * Reads the terminfo entry of the terminal on the given descriptor once through setupterm and
 * copies each needed string, flag and number into a TerminalCapabilities, removing padding marks
 * as strings are copied. The loaded entry is freed before returning or throwing, so callers only
 * ever use the copies. Where an xterm, tmux or screen entry lacks cursor shape, bracketed paste or
 * window resize strings, the usual sequences are filled in.
 */
#include "platform/terminal_capabilities.h"

#include <term.h>

#include <cstdlib>
#include <stdexcept>

namespace quorva {

namespace {

// Drops each "$<...>" padding mark, so "\x1b[H$<5>" becomes "\x1b[H"; a "$<" with no closing '>'
// is kept as plain text.
std::string withoutPadding(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p + 2;
            while (*close != '\0' && *close != '>') ++close;
            if (*close == '>') {
                p = close;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// A terminfo string, or "" when the terminal lacks it.
std::string text(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr gives (char*)-1 for a name that is not a string capability and null for an absent
    // one; both become "".
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return withoutPadding(value);
}

// tigetflag returns -1 for a non-boolean name, so only a positive result counts as set.
bool flag(const char* name) { return tigetflag(name) > 0; }

int number(const char* name) {
    const int value = tigetnum(name);
    // Negative results (absent or not numeric) become 0.
    return value > 0 ? value : 0;
}

std::string terminalType() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

// xterm and the multiplexers have DECSCUSR and bracketed paste even where
// their terminfo entries do not say so.
bool modernTerminal() {
    const std::string type = terminalType();
    return type.starts_with("xterm") || type.starts_with("tmux") || type.starts_with("screen");
}

}  // namespace

TerminalCapabilities loadTerminalCapabilities(int outputFd) {
    int error = 0;
    if (setupterm(nullptr, outputFd, &error) != 0)
        throw std::runtime_error("unknown terminal type \"" + terminalType() + "\"");
    TerminalCapabilities caps;
    caps.cursorAddress = text("cup");
    const bool hardcopy = flag("hc");
    // setupterm succeeded here, so its entry is freed before throwing.
    if (caps.cursorAddress.empty() || hardcopy) {
        del_curterm(cur_term);
        throw std::runtime_error("TERM=" + terminalType() + " cannot place the cursor; a full-screen terminal is needed");
    }
    caps.clearScreen = text("clear");
    caps.attributesOff = text("sgr0");
    caps.bold = text("bold");
    caps.blink = text("blink");
    caps.reverse = text("rev");
    caps.setForeground = text("setaf");
    caps.setBackground = text("setab");
    // The PC numbering is chosen whenever either ANSI string is missing, even if setf and setb are
    // missing too.
    if (caps.setForeground.empty() || caps.setBackground.empty()) {
        caps.setForeground = text("setf");
        caps.setBackground = text("setb");
        caps.pcColourNumbers = true;
    }
    // Counts are read only with both colour strings, so colours stays 0 without them, which
    // colourDepthFor maps to None.
    if (!caps.setForeground.empty() && !caps.setBackground.empty()) {
        caps.colours = number("colors");
        caps.colourPairs = number("pairs");
    }
    caps.cursorHidden = text("civis");
    caps.cursorNormal = text("cnorm");
    caps.cursorVeryVisible = text("cvvis");
    caps.cursorShape = text("Ss");
    if (caps.cursorShape.empty() && modernTerminal()) caps.cursorShape = "\x1b[%p1%d q";
    caps.cursorShapeReset = text("Se");
    // Se gets a default even without Ss; leavingBytes sends it only where cursorShape is set.
    if (caps.cursorShapeReset.empty()) caps.cursorShapeReset = "\x1b[0 q";
    caps.enterAlternateScreen = text("smcup");
    caps.leaveAlternateScreen = text("rmcup");
    caps.keypadOff = text("rmkx");
    caps.beep = text("bel");
    caps.pasteOn = text("BE");
    caps.pasteOff = text("BD");
    // pasteOff is replaced only together with pasteOn, when BE is absent.
    if (caps.pasteOn.empty() && modernTerminal()) {
        caps.pasteOn = "\x1b[?2004h";
        caps.pasteOff = "\x1b[?2004l";
    }
    // No entry names it; terminals that take xterm's name also take its
    // request to resize the window (or ignore it).
    if (terminalType().starts_with("xterm")) caps.resizeWindow = "\x1b[8;%p1%d;%p2%dt";
    caps.marginsOff = text("rmam");
    caps.marginsOn = text("smam");
    caps.mouseReports = !text("kmous").empty();
    caps.autoMargins = flag("am");
    caps.wrapsLate = flag("xenl");
    caps.height = number("lines");
    caps.width = number("cols");
    del_curterm(cur_term);  // everything needed is copied out; parameters need no entry
    return caps;
}

std::string withParameters(const std::string& capability, int first, int second) {
    // tiparm always takes two numbers; a one-parameter string such as the cursor shape ignores the
    // second. A null result becomes "".
    const char* filled = tiparm(capability.c_str(), first, second);
    return filled != nullptr ? filled : "";
}

}  // namespace quorva
