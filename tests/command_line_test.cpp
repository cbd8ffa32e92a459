// The command line, run as a user runs it: the built program with arguments,
// its standard output, standard error and exit status.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace quorva {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Runs the program with standard input from /dev/null and no terminal at all:
// anything that reached for the terminal would end with the no-terminal error.
Outcome run(const std::vector<std::string>& arguments, const std::string& program = QUORVA_PROGRAM) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]), close(err[0]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]), close(err[1]);
    Outcome outcome;
    // Small outputs: reading one pipe to its end before the other cannot block the child.
    outcome.out = drain(out[0]);
    outcome.err = drain(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (char ch : text) lines += ch == '\n';
    return lines;
}

TEST(CommandLine, HelpAndVersionPrintAndSucceed) {
    for (const char* option : {"-h", "--help"}) {
        const Outcome help = run({option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.out, std::string(usageText())) << option;
        EXPECT_EQ(help.err, "") << option;
    }
    for (const char* option : {"-V", "--version"}) {
        const Outcome version = run({option});
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out, "quorva " QUORVA_VERSION "\n") << option;
    }
    // The first request wins, even after a colour argument.
    EXPECT_EQ(run({"31", "--version", "--help"}).out, "quorva " QUORVA_VERSION "\n");
}

TEST(CommandLine, UnknownOptionIsOneLineAndTheUsageOnStandardError) {
    for (const char* option : {"-x", "--colour", "--helpme", "-hV"}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.status, 2) << option;
        EXPECT_EQ(outcome.out, "") << option;  // nothing reached the terminal
        EXPECT_EQ(outcome.err, "quorva: unknown option '" + std::string(option) + "'\n" + std::string(usageText()))
            << option;
    }
    EXPECT_EQ(lineCount(run({"--bogus"}).err), 1 + lineCount(std::string(usageText())));
}

TEST(CommandLine, WithoutATerminalTheProgramRefusesToStart) {
    // Colour arguments, negative ones and anything after "--" are no options:
    // they get as far as the terminal, which is missing here.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"31"}, {"-5"}, {"-.5"}, {"-"}, {"--", "--help"}, {"--", "-x"}}) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 1) << (arguments.empty() ? "" : arguments.back());
        EXPECT_EQ(outcome.err, "quorva: standard input and output must be a terminal\n");
        EXPECT_EQ(outcome.out, "");
    }
}

// The parse itself: what reaches the colour reading.
TEST(CommandLine, PositionalArgumentsFormTheCommandTail) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string tail;
    };
    for (const Case& c : std::vector<Case>{{{}, ""},
                                           {{"31"}, "31"},
                                           {{"23.6", "x"}, "23.6 x"},
                                           {{"-5"}, "-5"},
                                           {{"--", "-V"}, "-V"},
                                           {{"1", "--", "--", "2"}, "1 -- 2"}}) {
        const CommandLine parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<RunFullScreen>(parsed)) << c.tail;
        EXPECT_EQ(std::get<RunFullScreen>(parsed).commandTail, c.tail);
    }
}

// --render takes the words after it; a wrong count is the renderer's to report.
TEST(CommandLine, RenderTakesTheFileNamesAfterIt) {
    const CommandLine parsed = parseCommandLine({"--render", "job.prn", "out.pdf"});
    ASSERT_TRUE(std::holds_alternative<RenderJob>(parsed));
    EXPECT_EQ(std::get<RenderJob>(parsed).arguments, (std::vector<std::string>{"job.prn", "out.pdf"}));
    const Outcome missing = run({"--render", "no-such.prn", "out.pdf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no-such.prn"), std::string::npos);
    EXPECT_EQ(run({"--render", "one-file-only"}).status, 1);
}

// The PDF is drawn by a module loaded from beside the program (or from where it
// is installed); without it the job fails with a message, and no file is left.
TEST(CommandLine, RenderLoadsThePdfModuleOrSaysItIsMissing) {
    char pattern[] = "/tmp/quorva-render-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    std::ofstream(dir / "job.prn") << "Hello\r\n\f";
    const std::string job = (dir / "job.prn").string();

    const Outcome drawn = run({"--render", job, (dir / "out.pdf").string()});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    std::string start(5, ' ');
    std::ifstream(dir / "out.pdf").read(start.data(), 5);
    EXPECT_EQ(start, "%PDF-");

    std::filesystem::create_directory(dir / "alone");
    std::filesystem::copy_file(QUORVA_PROGRAM, dir / "alone/quorva");
    const Outcome lost = run({"--render", job, (dir / "lost.pdf").string()}, (dir / "alone/quorva").string());
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("cannot make the PDF"), std::string::npos) << lost.err;
    EXPECT_NE(lost.err.find("quorva-pdf.so"), std::string::npos) << lost.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "lost.pdf"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorva
