#pragma once
// The job dispatch after the Print Menu: each item's set-up, paper prompt and job.

#include "print/print_context.h"
#include "print/print_menu.h"

namespace quorva {

// Runs the job of `item` (the main loop closes window 3 afterwards).
void runPrintJob(const PrintContext& context, PrintItem item);

}  // namespace quorva
