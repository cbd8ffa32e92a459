#pragma once
// Deleting a card file that is not open.

#include <string>
#include <system_error>

namespace quorva {

// Deletes the data file `name` with its notes file and notes backup (its
// "$$L" backup stays), unless another program has it open
// (std::errc::operation_would_block). A failure is returned; the rest is still tried.
std::error_code deleteCardFile(const std::string& name);

}  // namespace quorva
