// Placeholder until this area is built.
#include "print/font_download.h"

#include "shell/session_state.h"

namespace quorva {

void downloadFont(SessionState&) {}

}  // namespace quorva
