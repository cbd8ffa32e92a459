#pragma once
// The capture file "CAPTURE.QVR" that carries records between data files.

#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace quorva {

struct CardFile;
struct Record;

inline constexpr std::string_view kCaptureFile = "CAPTURE.QVR";

// The open card file is the capture file itself.
bool isCaptureFile(const CardFile& file);
// Adds `record` after the captured records (a partial last record is
// overwritten); the whole file is replaced, so a failure leaves it as it was.
// A new capture file gets `mode`. EWOULDBLOCK while another program has the
// capture file open.
std::error_code captureIntoFile(const Record& record, mode_t mode);

struct CaptureTaken {
    long long captured = 0;  // whole records in the capture file
    long long taken = 0;     // of those, appended to the table (as many as it had room for)
};
// Appends the captured records to the table; their note links are cleared.
CaptureTaken takeCaptureRecords(CardFile& file);

// Renames the capture file to the base name made of `typedName`. Nothing when
// nothing is captured; std::errc::file_exists when a file has that name,
// EWOULDBLOCK while another program has the capture file open.
std::error_code renameCaptureFileTo(std::string_view typedName);

}  // namespace quorva
