#pragma once
// What the command line asks for, decided before the terminal is touched.
// Each way to run the program is a type of its own, so main() dispatches on it
// and a new command mode is one more alternative here.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorva {

// Exit statuses, as the manual page documents them.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // an error prevented the program from starting or running
constexpr int kExitUsage = 2;    // the command line itself was wrong

// The full-screen program. `commandTail` holds the positional arguments
// joined by blanks, read for the menu colour as the program always has.
struct RunFullScreen {
    std::string commandTail;
};
struct ShowHelp {};
struct ShowVersion {};
// --render FILE.prn OUT.pdf: the words after --render, checked by the renderer.
struct RenderJob {
    std::vector<std::string> arguments;
};
// --export, --import and --query: the words after the option, checked by the
// exchange commands.
struct ExportJob {
    std::vector<std::string> arguments;
};
struct ImportJob {
    std::vector<std::string> arguments;
};
struct QueryJob {
    std::vector<std::string> arguments;
};
// --sync-vdir: the words after the option, checked by the sync command.
struct SyncJob {
    std::vector<std::string> arguments;
};
// A command line that cannot be followed: the message for standard error.
struct UsageError {
    std::string message;
};

using CommandLine =
    std::variant<RunFullScreen, ShowHelp, ShowVersion, RenderJob, ExportJob, ImportJob, QueryJob, SyncJob, UsageError>;

// Options come before or between the positional arguments; "--" ends them.
// A negative number such as "-5" is a colour argument, not an option.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The text of --help (also sent to standard error after a usage error).
std::string_view usageText();

}  // namespace quorva
