// Runs the full-screen program on the headless console in the current
// directory with a key script given on the command line, as a user at a
// terminal would, until the script is used up: for the tests that use the
// program beside other programs.
//   keys_driver KEY...   a key by its name ("Esc", "F7", "Down" ...), or
//                        "type:TEXT" for the characters of TEXT
#include <cstdio>
#include <string_view>

#include "platform/headless_console.h"
#include "screen_script.h"
#include "shell/main_loop.h"
#include "shell/session_state.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    using namespace quorva;
    HeadlessConsole console;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.starts_with("type:")) {
            console.pushText(std::string(word.substr(5)));
            continue;
        }
        const int key = testkit::namedKey(word);
        if (key == 0) {
            std::fprintf(stderr, "keys_driver: unknown key '%s'\n", argv[i]);
            return 2;
        }
        console.pushKeys({key});
    }
    SessionState s(console);
    try {
        startUp(s, "");
        mainLoop(s);
    } catch (const ScriptEnd&) {
        return 0;
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return 0;
}
