#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printer_port.h"
#include "testkit.h"

namespace quorva {
namespace {

using testkit::readFile;

class PrinterPortTest : public ::testing::Test {
protected:
    testkit::ScratchDirectory dir;
    std::string out() const { return dir.path() + "/out.bin"; }
};

std::string everyByteValue() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST_F(PrinterPortTest, FileTargetIsAppendedToAndWrittenThroughBeforeTheJobEnds) {
    testkit::writeFile(out(), "old job|");
    PrinterPort port;
    EXPECT_FALSE(port.isOpen());
    port.send(out(), everyByteValue());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(readFile(out()), "old job|" + everyByteValue());
    port.send(out(), "\x1B" "E");
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(readFile(out()), "old job|" + everyByteValue() + "\x1B" "E");
}

// A printer named by its device path is written as that device: what only
// outputs to files refuse (a FIFO, a device) is a printer here.
TEST_F(PrinterPortTest, DeviceAndFifoTargetsAreWrittenAsTheyAre) {
    const std::string fifo = dir.path() + "/lp0";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrinterPort port;
    port.send(fifo, everyByteValue());
    port.close();
    std::string received(512, '\0');
    received.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(reader, received.data(), received.size()))));
    close(reader);
    EXPECT_EQ(received, everyByteValue());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    port.send("/dev/null", "x");
    port.close();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(PrinterPortTest, CommandTargetReceivesTheJobAsOneStream) {
    PrinterPort port;
    port.send("|cat >> '" + out() + "'", everyByteValue());
    port.send("|ignored while the job is open", "\r\n\x0C");
    port.close();
    EXPECT_EQ(readFile(out()), everyByteValue() + "\r\n\x0C");
    // The next job starts the command again.
    port.send("|cat >> '" + out() + "'", "2");
    port.close();
    EXPECT_EQ(readFile(out()).back(), '2');
}

TEST_F(PrinterPortTest, FailuresAreReportedAsPrinterErrors) {
    {
        SCOPED_TRACE("a device that is always full fails at the first byte");
        PrinterPort port;
        EXPECT_THROW(port.send("/dev/full", "x"), PrinterError);
        EXPECT_FALSE(port.isOpen());
    }
    {
        SCOPED_TRACE("a path that cannot be opened");
        PrinterPort port;
        EXPECT_THROW(port.send(dir.path() + "/no/such/dir/lp0", "x"), PrinterError);
    }
    {
        SCOPED_TRACE("a command that reads everything and then fails is reported at the close");
        PrinterPort port;
        port.send("|cat >/dev/null; exit 3", std::string(1000, 'x'));
        EXPECT_THROW(port.close(), PrinterError);
        EXPECT_FALSE(port.isOpen());
    }
    {
        SCOPED_TRACE("a command that does not exist");
        // The shell may already be gone when the byte arrives (EPIPE) or only
        // report its failure at the close: either way it is a printer error.
        PrinterPort port;
        EXPECT_THROW(
            {
                port.send("|no-such-command-for-printing", "x");
                port.close();
            },
            PrinterError);
    }
}

TEST_F(PrinterPortTest, CommandThatStopsReadingGivesAnErrorNotASignal) {
    // `true` exits at once; writing a megabyte into its pipe meets EPIPE (or
    // the close reports it), and the test process must survive either way.
    PrinterPort port;
    bool failed = false;
    try {
        port.send("|true", std::string(1 << 20, 'x'));
        port.close();
    } catch (const PrinterError&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(PrinterPortTest, CommandOutputNeverReachesTheTerminal) {
    // Standard output and error go to /dev/null; only the exit status counts.
    PrinterPort port;
    port.send("|cat; echo noise >&2", "text that would garble the screen");
    EXPECT_NO_THROW(port.close());
}

// True while the process runs (a zombie left to init has ended).
bool processRunning(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    if (!(stat >> pidField >> name >> state)) return false;
    return state != "Z" && state != "X";
}

// A killed process needs a moment to die; one that was not killed stays.
bool endsWithinASecond(int pid) {
    for (int i = 0; i < 100 && processRunning(pid); ++i) usleep(10000);
    return !processRunning(pid);
}

TEST_F(PrinterPortTest, StalledCommandFailsAfterTheTimeoutAndIsEndedWithWhatItStarted) {
    // The command starts a helper in the background and then never reads:
    // the job must fail in bounded time, and neither process may live on.
    const std::string pidFile = dir.path() + "/helper.pid";
    const std::string command = "|sleep 1000 & echo $! > '" + pidFile + "'; wait";
    struct Case {
        const char* what;
        std::size_t jobSize;  // more than a pipe holds stalls in send(), less only at close()
    };
    for (const Case& c : {Case{"stalls while the job is written", std::size_t{1} << 20},
                          Case{"takes the job but never finishes", std::size_t{10}}}) {
        SCOPED_TRACE(c.what);
        std::remove(pidFile.c_str());
        PrinterPort port;
        port.stallTimeout = std::chrono::milliseconds(200);
        const auto started = std::chrono::steady_clock::now();
        bool failed = false;
        try {
            port.send(command, std::string(c.jobSize, 'x'));
            port.close();
        } catch (const PrinterError&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_FALSE(port.isOpen());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        const std::string helper = readFile(pidFile);
        ASSERT_FALSE(helper.empty());
        EXPECT_TRUE(endsWithinASecond(std::stoi(helper)));
    }
}

TEST_F(PrinterPortTest, SlowButSteadyPrinterIsNotAStall) {
    // The timeout counts from the last byte taken, not from the job's start.
    PrinterPort port;
    port.stallTimeout = std::chrono::milliseconds(300);
    port.send("|for i in 1 2 3 4 5 6 7 8; do dd bs=32k count=1 of=/dev/null 2>/dev/null; sleep 0.1; done; cat >/dev/null",
              std::string(std::size_t{1} << 18, 'x'));
    EXPECT_NO_THROW(port.close());
}

}  // namespace
}  // namespace quorva
