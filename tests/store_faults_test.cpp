// The card driver (tests/tools) does real saves, notes (written back in place
// and saved with the cards), deletions, backups, captures and a rename of the
// capture file; here it is made to fail one file operation at a time, killed at
// random moments, and run twice at once. Whatever happens, the cards and notes
// on disk must agree, and every failure must be told.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit.h"

namespace quorva {
namespace {

struct DriverRun {
    int status = -1;
    std::string output;
};

// Starts the driver in the current directory; `fault` ("write:3") preloads the shim.
pid_t startDriver(const std::vector<std::string>& arguments, const std::string& fault, int outputFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::dup2(outputFd, 1);
    ::dup2(outputFd, 2);
    if (!fault.empty()) {
        ::setenv("QUORVA_FAULT", fault.c_str(), 1);
        ::setenv("LD_PRELOAD", QUORVA_FAULT_SHIM, 1);
        // The shim is loaded ahead of the sanitizer runtime of a sanitized build.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(QUORVA_CARD_DRIVER)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

DriverRun runDriver(const std::vector<std::string>& arguments, const std::string& fault = {}) {
    FILE* output = std::tmpfile();
    const pid_t pid = startDriver(arguments, fault, ::fileno(output));
    DriverRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::rewind(output);
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, output)) run.output.append(chunk, n);
    std::fclose(output);
    return run;
}

// A card file with a few cards and notes, built by the driver itself.
void makeCardFile() { ASSERT_EQ(runDriver({"cycle", "7", "8"}).status, 0); }

void copyInto(const std::string& from, const std::string& to) {
    std::filesystem::create_directory(to);
    for (const char* name : {"ADDRESS.QVR", "ADDRESS.qvn"})
        std::filesystem::copy_file(from + "/" + name, to + "/" + name);
}

class StoreFaultsTest : public ::testing::Test {
protected:
    // Every save syncs to disk; in memory the syncs cost nothing and the runs stay quick.
    static void SetUpTestSuite() {
        if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    }
    testkit::ScratchDirectory dir;
};

TEST_F(StoreFaultsTest, EveryFailingFileOperationIsToldAndLosesNothing) {
    makeCardFile();
    const std::string fixture = dir.path();
    int run = 0, fired = 0;
    std::set<std::string> failedSteps;  // the driver's steps that met a fault and told it
    for (const char* operation : {"open", "write", "fsync", "rename", "close", "link", "unlink"}) {
        for (int call = 1; call <= 200; ++call) {
            const std::string here = fixture + "/run" + std::to_string(++run);
            copyInto(fixture, here);
            ASSERT_EQ(::chdir(here.c_str()), 0);
            const std::string fault = std::string(operation) + ":" + std::to_string(call);
            const DriverRun faulted = runDriver({"faults"}, fault);
            EXPECT_EQ(faulted.status, 0) << fault << "\n" << faulted.output;
            const DriverRun check = runDriver({"check"});
            EXPECT_EQ(check.status, 0) << fault << " then a clean start\n" << check.output;
            ASSERT_EQ(::chdir(fixture.c_str()), 0);
            std::filesystem::remove_all(here);
            if (faulted.output.find("FAULT FIRED") == std::string::npos) break;  // past the last call
            ++fired;
            std::istringstream lines(faulted.output);
            for (std::string line; std::getline(lines, line);)
                if (const std::size_t at = line.find(" failed: ["); at != std::string::npos)
                    failedSteps.insert(line.substr(0, at));
        }
    }
    EXPECT_GT(fired, 50) << "the shim must really have been loaded";
    for (const char* step : {"note in place", "save", "save and continue", "delete", "capture", "capture rename", "save as"})
        EXPECT_TRUE(failedSteps.count(step)) << step << " never met a fault";
}

// The backups made at start-up are synced once the first screen is out,
// before the first key is taken: a sync that fails then is told as a backup
// not made, and the session keeps no backup to count on.
TEST_F(StoreFaultsTest, ABackupNotSyncedAfterTheFirstScreenIsToldAndNotCounted) {
    makeCardFile();
    ASSERT_TRUE(std::filesystem::exists("ADDRESS.qvn"));
    const std::string blank(19, ' ');
    const std::string size = std::to_string(std::filesystem::file_size("ADDRESS.QVR"));
    const std::string firstScreen = "first screen [" + blank + "] backup " + size + "\n";
    EXPECT_EQ(runDriver({"opening"}).output, firstScreen + "first key [" + blank + "] backup " + size + "\n");
    int fired = 0;
    for (int call = 1; call <= 10; ++call) {
        const DriverRun faulted = runDriver({"opening"}, "fsync:" + std::to_string(call));
        if (faulted.output.find("FAULT FIRED") == std::string::npos) break;
        ++fired;
        // No sync came before the first screen: every one fails after it, and is told.
        EXPECT_EQ(faulted.output, firstScreen + "FAULT FIRED\nfirst key [Backup Not Made!   ] backup -1\n")
            << "fsync:" << call;
    }
    EXPECT_GE(fired, 2) << "the notes backup and the directory";
}

// A notes backup that cannot be written at opening leaves the session
// without a backup it can count on, as a failed data backup does: a "$$N"
// left from an earlier session would not match the cards' note links.
TEST_F(StoreFaultsTest, ANotesBackupNotWrittenAtOpeningIsToldAndNotCounted) {
    makeCardFile();
    ASSERT_TRUE(std::filesystem::exists("ADDRESS.qvn"));
    int fired = 0;
    for (int call = 1; call <= 5; ++call) {
        const DriverRun faulted = runDriver({"opening"}, "write:" + std::to_string(call));
        if (faulted.output.find("FAULT FIRED") == std::string::npos) break;
        ++fired;
        EXPECT_EQ(faulted.output, "FAULT FIRED\nfirst screen [Backup Not Made!   ] backup -1\n"
                                  "first key [Backup Not Made!   ] backup -1\n")
            << "write:" << call;
    }
    EXPECT_GE(fired, 1) << "the notes backup";
}

// Killed at any moment, every restart finds the cards and notes agreeing,
// and every save it makes before it is killed in turn works. The
// temporaries a killed save leaves behind are removed by a later opening.
TEST_F(StoreFaultsTest, KilledAtAnyMomentTheCardsAndNotesStillAgree) {
    makeCardFile();
    std::mt19937 random(20240607);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int runs = 0;
    for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
        FILE* output = std::tmpfile();
        const pid_t pid = startDriver({"cycle", std::to_string(runs + 100), "0"}, {}, ::fileno(output));
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 60000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::string killed(4096, '\0');
        std::rewind(output);
        killed.resize(std::fread(killed.data(), 1, killed.size(), output));
        std::fclose(output);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << runs << " ended before it was killed:\n" << killed;
        const DriverRun check = runDriver({"check"});
        ASSERT_EQ(check.status, 0) << "after kill " << runs << "\n" << check.output;
    }
    EXPECT_GE(runs, 20);

    // Left by runs long gone: the next opening removes them.
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().rfind(".qv-", 0) == 0) {
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), anHourAgo, 0), 0);
        }
    }
    ASSERT_EQ(runDriver({"check"}).status, 0);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_NE(entry.path().filename().string().rfind(".qv-", 0), 0u) << entry.path() << " is left";
    }
}

TEST_F(StoreFaultsTest, TwoProgramsSavingTwoFilesInOneDirectoryKeepTheirOwnCards) {
    FILE* outputA = std::tmpfile();
    FILE* outputB = std::tmpfile();
    const pid_t a = startDriver({"own", "ALPHA", "100"}, {}, ::fileno(outputA));
    const pid_t b = startDriver({"own", "BETA", "100"}, {}, ::fileno(outputB));
    int statusA = 0, statusB = 0;
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    std::fclose(outputA);
    std::fclose(outputB);
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
}

}  // namespace
}  // namespace quorva
