#pragma once
// The built program run as a user runs it, in a directory of its own: its
// exit status, output and messages, and the files it leaves.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testkit.h"

namespace quorva::testkit {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in `directory` with `input` on standard input and the
// `environment` settings ("NAME=value") added; output and errors go through
// files, so a long export cannot fill a pipe.
inline Outcome runProgram(const char* program, const std::string& directory, const std::vector<std::string>& arguments,
                          const std::string& input = {}, const std::vector<std::string>& environment = {}) {
    const std::string base = directory + "/.run-";
    writeFile(base + "in", input);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        const int in = open((base + "in").c_str(), O_RDONLY);
        const int out = open((base + "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((base + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(base + "out"), readFile(base + "err")};
    for (const char* name : {"in", "out", "err"}) std::filesystem::remove(base + name);
    return outcome;
}

// Every file of a directory with its bytes.
inline std::map<std::string, std::string> filesIn(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

}  // namespace quorva::testkit
