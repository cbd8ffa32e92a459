#pragma once
// The printer as a byte sink. A target is "|command" (the job is piped into
// /bin/sh -c command), or a device or file path opened for appending. The port
// opens at a job's first byte and closes at the job's end, so one job is one
// spooler job; bytes go out as they are sent, never held back. A printer that
// takes no byte for `stallTimeout`, or a command that has not finished that long
// after its job ended, is a failure like any other: the command is ended.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorva {

// Any failure to open, write or close the printer, or a command exiting non-zero.
struct PrinterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PrinterPort {
public:
    PrinterPort() = default;
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;
    ~PrinterPort() { abandon(); }

    // Opens `target` when no job is open, then writes every byte unchanged.
    void send(const std::string& target, std::string_view bytes);
    // Ends the job; throws PrinterError when closing fails or the command failed.
    void close();
    // Ends the job without reporting anything (after a failure, or when a job is cut short).
    void abandon() noexcept;
    bool isOpen() const { return fd_ >= 0; }

    // How long a printer may stop taking bytes before the job fails; tests shorten it.
    std::chrono::milliseconds stallTimeout{std::chrono::seconds(30)};

private:
    void open(const std::string& target);
    // Waits while the command reads what the pipe still holds; false when it
    // stopped reading for `stallTimeout`.
    bool drained() const;
    // Closes the port; the command, if any, is given `grace` to finish and is
    // then ended with its whole process group. True when it exited with status 0.
    bool release(std::chrono::milliseconds grace) noexcept;

    int fd_ = -1;
    int child_ = -1;  // process id of the spooler command, when the target is one
};

}  // namespace quorva
