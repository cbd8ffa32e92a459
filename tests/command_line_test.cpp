// The command line, run as a user runs it: the built program with arguments,
// its standard output, standard error and exit status.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "hostile_jobs.h"
#include "platform/terminal_safe_text.h"
#include "testkit.h"

namespace quorva {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0;  // the most memory the program held at once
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
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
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

// What a user runs, perhaps as root, perhaps on a name another user planted:
// the PDF goes only to a regular file. Anything else at the name is refused
// and left as it was; as root the job would otherwise have replaced a device
// such as /dev/null for everyone.
TEST(CommandLine, RenderWritesOnlyRegularFiles) {
    testkit::ScratchDirectory scratch;
    const std::string dir = scratch.path() + "/";
    testkit::writeFile(dir + "job.prn", "Hello\r\n\f");
    ASSERT_EQ(mkfifo((dir + "fifo.pdf").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir + "socket.pdf";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink(dir + "fifo.pdf", dir + "link.pdf");
    // A device node like /dev/null (character device 1, 3); only root can make one.
    const bool device = mknod((dir + "null.pdf").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        mode_t type;  // what must still stand there
        const char* what;
    };
    std::vector<Case> cases = {{"fifo.pdf", S_IFIFO, "a FIFO"}, {"socket.pdf", S_IFSOCK, "a socket"},
                               {"link.pdf", S_IFLNK, "a FIFO"}};
    if (device) cases.push_back({"null.pdf", S_IFCHR, "a device"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run({"--render", dir + "job.prn", dir + c.name});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err,
                  "quorva: cannot write " + dir + c.name + ": " + c.what + ", not a regular file; no PDF written\n");
        struct stat info{};
        ASSERT_EQ(lstat((dir + c.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
    close(listener);
    if (!device) std::printf("not root: the device case was not run\n");
    // A regular file is replaced as before.
    testkit::writeFile(dir + "old.pdf", "old");
    EXPECT_EQ(run({"--render", dir + "job.prn", dir + "old.pdf"}).status, 0);
    EXPECT_EQ(testkit::readFile(dir + "old.pdf").substr(0, 5), "%PDF-");
}

// Jobs made to exhaust the renderer, run by the program: the PDF is drawn in
// little memory, or the job is refused at once with the bound it met.
TEST(CommandLine, RenderStaysWithinBoundsOnHostileJobs) {
    testkit::ScratchDirectory scratch;
    const std::string dir = scratch.path() + "/";
    testkit::writeFile(dir + "glyphs.prn", testkit::emptyGiantGlyphsJob());
    testkit::writeFile(dir + "pages.prn", testkit::formFeeds(2 << 20));
    struct Case {
        std::string job;
        int status;
        std::string message;
    } cases[] = {
        {dir + "glyphs.prn", 0, ""},
        {dir + "pages.prn", 1,
         "quorva: cannot render " + dir + "pages.prn: the job has more than 10000 pages; no PDF written\n"},
        {"/dev/zero", 1, "quorva: cannot render /dev/zero: the job is larger than 32 MB; no PDF written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const Outcome outcome = run({"--render", c.job, dir + "out.pdf"});
        EXPECT_EQ(outcome.status, c.status);
        if (c.status != 0) {  // (a drawn PDF may leave the leak checker's summary of fontconfig)
            EXPECT_EQ(outcome.err, c.message);
        }
        EXPECT_EQ(std::filesystem::exists(dir + "out.pdf"), c.status == 0);
        EXPECT_LT(outcome.peakKilobytes, 256 * 1024);
        std::filesystem::remove(dir + "out.pdf");
    }
}

// A name in a message is shown, never acted on: control characters reach the
// terminal as escapes; UTF-8 text as it is.
TEST(TerminalSafeText, ControlCharactersAreShownAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain.vcf", "plain.vcf"},
        {"a\x1B]0;owned\x07" "b", "a\\x1b]0;owned\\x07b"},
        {"line\nbreak\rtab\t\x7F", "line\\x0abreak\\x0dtab\\x09\\x7f"},
        {"K\xC3\xB8" "benhavn \xE2\x82\xAC \xF0\x9F\x93\x87", "K\xC3\xB8" "benhavn \xE2\x82\xAC \xF0\x9F\x93\x87"},
        {"c1 \xC2\x9B" "31m", "c1 \\xc2\\x9b31m"},        // CSI as a UTF-8 C1 control
        {"latin1 \x9B" "31m \xE9", "latin1 \\x9b31m \\xe9"},  // bytes that are no UTF-8
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
    };
    for (const Case& c : cases) EXPECT_EQ(terminalSafe(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace quorva
