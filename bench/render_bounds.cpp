// Times `quorva --render` on jobs of 1 MB and 2 MB, each kind a way to make a
// renderer work hard, and prints the processor time (user and system: steadier
// than the time on the clock on a busy machine) and peak memory of each run
// with the ratio of the 2 MB job to the 1 MB one: a renderer whose cost grows with
// the job shows a ratio near 2 or below (or refuses both at once at a bound),
// one whose cost grows with its square a ratio near 4.
//
//   bench_render_bounds QUORVA [RUNS]     RUNS (default 3) runs of each; medians

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hostile_jobs.h"

namespace {

using Filler = std::function<std::string(std::size_t)>;

// Repeats `unit` after `head` to `size` bytes.
std::string repeated(const std::string& head, const std::string& unit, std::size_t size) {
    // Only whole units are added, so the job can run past size by up to one unit less one byte. A
    // head already at or over size comes back unchanged.
    std::string job = head;
    while (job.size() < size) job += unit;
    return job;
}

// The form feed ends the page; a count of zero or less gives a lone form feed.
std::string page(const std::string& line, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += line;
    return text + "\x0C";
}

// Each kind supplies the row label and a filler that builds a job of at least the requested size.
struct Kind {
    const char* name;
    Filler make;
};

const std::vector<Kind> kKinds = {
    {"laser listing text (the yardstick)",
     [](std::size_t size) {
         // The escape is split from "E", because "\x1BE" would be read as one hex escape.
         return repeated("\x1B" "E\x1B(10U",
                         page("    Name 1234                            Notes 1234                       \r\n", 60), size);
     }},
    {"dot-matrix text",
     [](std::size_t size) { return repeated("", page("Name 1234       Street 1234       Town 1234\r\n", 66), size); }},
    {"one-character text runs, 400 a page",
     [](std::size_t size) {
         std::string unit;
         // Each unit is 400 one-byte runs, each ended by a carriage return: 800 bytes, plus the
         // form feed.
         for (int i = 0; i < 400; ++i) unit += "x\r";
         return repeated("\x1B" "E", unit + "\x0C", size);
     }},
    {"256 characters of 4096 x 4096 dots sent without dots, printed",
     [](std::size_t size) {
         std::string line;
         // Codes 32 to 111 make an 80-character line.
         for (int code = 32; code < 112; ++code) line += static_cast<char>(code);
         return repeated("\x1B" "E\x1B*c1D" + quorva::testkit::emptyGiantGlyphsFont() + "\x1B(1X",
                         page(line + "\r\n", 60), size);
     }},
    {"a small bitmap character placed 200 times a page",
     [](std::size_t size) {
         const std::string font = quorva::testkit::softFontDescriptor() +
                                  quorva::testkit::characterDownload(65, 16, 16, std::string(32, '\xAA'));
         std::string unit;
         for (int i = 0; i < 200; ++i) unit += "A\r";
         return repeated("\x1B" "E\x1B*c1D" + font + "\x1B(1X", unit + "\x0C", size);
     }},
    {"form feeds (past the page bound)", [](std::size_t size) { return quorva::testkit::formFeeds(size); }},
    {"permanent fonts, then resets", [](std::size_t size) { return quorva::testkit::permanentFontsThenResets(size); }},
    {"random bytes",
     [](std::size_t size) {
         // The fixed seed makes the first megabyte of the 2 MB job the same bytes as the 1 MB job,
         // on every run.
         std::mt19937 random(1993);
         std::string job(size, '\0');
         // Keeps the low 8 bits of each 32-bit output.
         for (char& byte : job) byte = static_cast<char>(random() & 0xFF);
         return job;
     }},
};

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    bool drawn = false;
    std::string message;  // the first line of standard error
};

// The child sends its standard error to the errors file, then runs the program on the job; a
// failed exec exits with 127. The usage from wait4 belongs to that one child, so each run's times
// and peak are its own. Only exit status 0 counts as drawn.
Run render(const std::string& program, const std::string& job, const std::string& pdf, const std::string& errors) {
    const pid_t child = fork();
    if (child == 0) {
        // Truncating the file keeps a message from an earlier run from being read for this one.
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        execl(program.c_str(), program.c_str(), "--render", job.c_str(), pdf.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Run run;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    run.seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.drawn = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(errors);
    std::getline(in, run.message);
    return run;
}

// Sorts a copy and takes the element at size / 2. For an even count this is the upper middle
// value: of 4 values it takes index 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_render_bounds QUORVA [RUNS]\n");
        return 2;
    }
    const std::string program = argv[1];
    // Clamping to at least 1 keeps median from seeing an empty vector; a non-number gives 0 and so
    // 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // mkdtemp rewrites the Xs in place, so it needs a writable array.
    char pattern[] = "/tmp/quorva-bench-render-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string dir = pattern;
    std::printf("quorva --render, medians of %d runs: processor seconds and peak MB for a 1 MB and a 2 MB job,\n"
                "and 2 MB / 1 MB\n\n",
                runs);
    std::printf("%-62s %7s %7s %5s %7s %7s %5s\n", "job", "1 MB s", "2 MB s", "x", "1 MB MB", "2 MB MB", "x");
    bool allRan = true;
    for (const Kind& kind : kKinds) {
        double seconds[2], peak[2];
        std::string outcome;
        for (int half = 0; half < 2; ++half) {
            const std::string job = dir + "/job.prn";
            // 1 << 20 is 1,048,576 bytes and 1 << 21 is 2,097,152 bytes. The same file is
            // rewritten for each half, and the temporary stream is closed before the first run
            // reads it.
            std::ofstream(job, std::ios::binary) << kind.make(std::size_t{1} << (20 + half));
            std::vector<double> times, peaks;
            for (int run = 0; run < runs; ++run) {
                const Run result = render(program, job, dir + "/job.pdf", dir + "/errors.txt");
                times.push_back(result.seconds);
                peaks.push_back(result.peakMegabytes);
                // A run that is not drawn fails the whole benchmark unless its first error line
                // starts with "quorva: cannot render"; such a refusal counts as a valid result.
                if (!result.drawn && result.message.find("quorva: cannot render") != 0) allRan = false;
                // Each run overwrites outcome, so the line printed under the row comes from the
                // last run of the 2 MB job.
                outcome = result.drawn ? "drawn" : result.message;
            }
            seconds[half] = median(times);
            peak[half] = median(peaks);
        }
        // Ratios are 2 MB over 1 MB: a time of 0.20 s against 0.10 s prints 2.00.
        std::printf("%-62s %7.3f %7.3f %5.2f %7.1f %7.1f %5.2f\n", kind.name, seconds[0], seconds[1],
                    seconds[1] / seconds[0], peak[0], peak[1], peak[1] / peak[0]);
        if (outcome != "drawn") std::printf("    %s\n", outcome.c_str());
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return allRan ? 0 : 1;
}
