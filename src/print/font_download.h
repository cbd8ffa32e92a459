#pragma once

#include <string>

namespace quorva {

struct Ui;
struct PrintJob;

// Sends fontFileName to the printer as soft font 26.
void downloadFont(Ui& ui, PrintJob& job);

// The download's byte counter: 7 characters, right-aligned, "1,234".
std::string byteCounterText(long long count);

}  // namespace quorva
