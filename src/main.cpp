// The program: handles --help and --version, then runs start-up and the main
// loop on the terminal console until the program ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/terminal_console.h"
#include "shell/session_state.h"
#include "shell/startup.h"

namespace {

constexpr const char* kUsage =
    "Usage: quorva [COLOUR]\n"
    "A full-screen card database for names, addresses and memos.\n"
    "It works on the data files of the current directory.\n"
    "\n"
    "  COLOUR     colour number of menus and prompt boxes, 1 to 32000 (default 23)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  QUORVA_PRINTER  \"|command\" to pipe print jobs into a command, or a device\n"
    "                  or file path to append them to (default \"|lpr -l\")\n"
    "  ESCDELAY        milliseconds to wait after Esc for the rest of a key (default 25)\n"
    "\n"
    "On SIGHUP or SIGTERM with unsaved changes, the cards are written to a new\n"
    "RECOVERn.QVR beside the data file; the exit status is then 128 + the signal.\n";

int runProgram(const std::string& commandTail) {
    std::string failure;
    int status = 0;
    try {
        quorva::TerminalConsole console;
        try {
            quorva::SessionState s(console);
            if (const char* printer = std::getenv("QUORVA_PRINTER"); printer != nullptr && *printer != '\0')
                s.printerTarget = printer;
            quorva::startUp(s, commandTail);
            quorva::mainLoop(s);
        } catch (const quorva::ProgramEnd& end) {
            status = end.status;
        } catch (const quorva::TerminationRequest& request) {  // before the main loop could keep anything
            status = 128 + request.signal;
        } catch (const std::exception& error) {
            console.restore();  // the message must land on the user's own screen
            failure = error.what();
            status = 1;
        } catch (...) {
            console.restore();
            failure = "unexpected error";
            status = 1;
        }
    } catch (const std::exception& error) {  // no usable terminal
        failure = error.what();
        status = 1;
    }
    if (!failure.empty()) std::fprintf(stderr, "quorva: %s\n", failure.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string commandTail;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::puts("quorva " QUORVA_VERSION);
            return 0;
        }
        if (i > 1) commandTail += ' ';
        commandTail += argument;
    }
    return runProgram(commandTail);
}
