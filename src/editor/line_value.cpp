// Placeholder until this area is built.
#include "editor/line_value.h"

#include "shell/session_state.h"

namespace quorva {

std::string normaliseExpression(std::string_view t) { return std::string(t); }
void evaluateExpression(std::string&, int&, std::int64_t&) {}
std::string valueText(std::int64_t) { return {}; }
std::string_view lineValueMessage(int) { return {}; }
void lineValue(SessionState&) {}
void accumulate(SessionState&, int) {}

}  // namespace quorva
