#pragma once
// UIDs for cards that a sync or an export names for the first time.

#include <string>

namespace quorva::exchange {

// A random UUID (version 4, RFC 9562) in lower case: unique across machines
// without asking any of them.
std::string newCardUid();

}  // namespace quorva::exchange
