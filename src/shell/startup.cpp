#include "shell/startup.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "shell/screen_frame.h"
#include "shell/session_state.h"
#include "store/data_file.h"
#include "window/screen_helpers.h"
#include "window/window_layer.h"

namespace quorva {

namespace {

// The leading decimal number of `text` (sign, digits, point, exponent E or D),
// 0 when it does not begin with one; blanks before it are skipped.
double leadingNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    std::string number;
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (at(i) == '+' || at(i) == '-') number += text[i++];
    auto takeDigits = [&] {
        const std::size_t first = i;
        while (isDigit(at(i))) number += text[i++];
        return i > first;
    };
    bool digits = takeDigits();
    if (at(i) == '.') {
        number += text[i++];
        digits = takeDigits() || digits;
    }
    if (!digits) return 0;
    const char marker = at(i);
    if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
        std::size_t k = i + 1;
        std::string exponent = "e";
        if (at(k) == '+' || at(k) == '-') exponent += text[k++];
        const std::size_t firstDigit = k;
        while (isDigit(at(k))) exponent += text[k++];
        if (k > firstDigit) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

int menuColourFromCommandLine(const std::string& commandTail) {
    const double value = leadingNumber(commandTail);
    if (!(value > 0 && value <= 32000)) return 23;
    return static_cast<int>(std::nearbyint(value));  // halves to even
}

void startUp(SessionState& s, const std::string& commandTail) {
    s.records.reset(0);
    s.menuColour = menuColourFromCommandLine(commandTail);
    // No video adapter to ask: behave as on a colour display.
    s.cursorBottomLine = 7;
    for (std::string& line : s.recordCopyBuffer) line = std::string(kLineWidth, ' ');
    s.recordLimit = 1001;
    s.lastLoadedName = "nothing";
    s.fontDownloaded = false;
    s.pickerPicksFont = false;
    s.pickedIndex = 1;
    s.currentRecord = 1;
    s.loadedDirectory = currentWorkingDirectory();
    s.currentDirectory = s.loadedDirectory;
    initWindowLayer(s, 5);
    s.dataFileBase = makeBaseName(readDefaultName(s));
    s.dataFileName = s.dataFileBase + ".QVR";
    reopenIfChanged(s);
}

void reopenIfChanged(SessionState& s) {
    if (s.dataFileName != s.lastLoadedName || s.currentDirectory != s.loadedDirectory || s.pickedIndex != 0) {
        s.records.reset(s.recordLimit);
        drawBackground(s);
        drawStatusPanel(s);
        openDataFile(s);
        drawCardFrames(s);
        reportOverLongFile(s);
    }
    s.lastLoadedName = s.dataFileName;
    s.loadedDirectory = currentWorkingDirectory();
}

void exitProgram(SessionState& s) {
    setColour(s, 7, 0);
    clearScreen(s);
    throw ProgramEnd{};
}

}  // namespace quorva
