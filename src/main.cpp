// The program: reads the command line, then either answers it at once (help,
// version, a usage error) or runs start-up and the main loop on the terminal
// console until the program ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cli/card_file_place.h"
#include "cli/command_line.h"
#include "cli/exchange_commands.h"
#include "cli/sync_command.h"
#include "platform/terminal_console.h"
#include "render/render_command.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "shell/main_loop.h"

namespace {

// Runs start-up and the main loop and returns the exit status. Any failure message is told only
// after the console object has gone out of scope.
int runProgram(const std::string& commandTail) {
    std::string failure;
    int status = quorva::kExitSuccess;
    try {
        // Built outside the inner try so that the inner handlers can restore it. An exception from
        // its own construction falls to the outer handler, where there is no terminal to restore.
        quorva::TerminalConsole console;
        try {
            quorva::SessionState s(console);
            // An empty QUORVA_PRINTER counts as unset, leaving printerTarget as the session set
            // it.
            if (const char* printer = std::getenv("QUORVA_PRINTER"); printer != nullptr && *printer != '\0')
                s.printerTarget = printer;
            quorva::startUp(s, commandTail);
            quorva::mainLoop(s);
        } catch (const quorva::ProgramEnd& end) {
            // ProgramEnd carries both the status and a message; an empty message prints nothing.
            status = end.status;
            failure = end.message;
        } catch (const quorva::TerminationRequest& request) {  // before the main loop could keep anything
            // Follows the shell convention of 128 plus the signal number, so signal 15 gives 143.
            status = 128 + request.signal;
        } catch (const std::exception& error) {
            console.restore();  // the message must land on the user's own screen
            failure = error.what();
            status = quorva::kExitFailure;
        } catch (...) {
            console.restore();
            failure = "unexpected error";
            status = quorva::kExitFailure;
        }
    } catch (const std::exception& error) {  // no usable terminal
        failure = error.what();
        status = quorva::kExitFailure;
    }
    // Told here, after the console object has been destroyed.
    if (!failure.empty()) quorva::exchange::tell(failure);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program name, is skipped.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Each request type that parseCommandLine can return picks one branch at compile time. Only
    // the last branch, for any type not named above, runs start-up and the main loop.
    return std::visit(
        [](const auto& request) -> int {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, quorva::ShowHelp>) {
                std::fwrite(quorva::usageText().data(), 1, quorva::usageText().size(), stdout);
                return quorva::kExitSuccess;
            } else if constexpr (std::is_same_v<Request, quorva::ShowVersion>) {
                std::puts("quorva " QUORVA_VERSION);
                return quorva::kExitSuccess;
            } else if constexpr (std::is_same_v<Request, quorva::RenderJob>) {
                // renderCommand takes an argc/argv pair, so the strings are lent as C pointers
                // that live as long as request does.
                std::vector<const char*> words;
                for (const std::string& word : request.arguments) words.push_back(word.c_str());
                return quorva::render::renderCommand(static_cast<int>(words.size()), words.data());
            } else if constexpr (std::is_same_v<Request, quorva::ExportJob>) {
                return quorva::exchange::exportCommand(request.arguments);
            } else if constexpr (std::is_same_v<Request, quorva::ImportJob>) {
                return quorva::exchange::importCommand(request.arguments);
            } else if constexpr (std::is_same_v<Request, quorva::QueryJob>) {
                return quorva::exchange::queryCommand(request.arguments);
            } else if constexpr (std::is_same_v<Request, quorva::SyncJob>) {
                return quorva::exchange::syncCommand(request.arguments);
            } else if constexpr (std::is_same_v<Request, quorva::UsageError>) {
                // The exit status of a usage error comes from exchange::usage.
                return quorva::exchange::usage(request.message);
            } else {
                return runProgram(request.commandTail);
            }
        },
        quorva::parseCommandLine(arguments));
}
