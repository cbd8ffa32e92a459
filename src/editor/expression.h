#pragma once
// Arithmetic on a line: brackets first, then strictly left to right.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorva {

std::string normaliseExpression(std::string_view text);
// Works out `expression`; on success errorCode stays 0 and `result` holds the
// value in ten-thousandths. Error codes 1-4 as lineValueMessage gives them.
void evaluateExpression(std::string& expression, int& errorCode, std::int64_t& result);
// The number text of a value in ten-thousandths: " 36", "-2.5", " .25".
std::string valueText(std::int64_t tenThousandths);
std::string_view lineValueMessage(int errorCode);

}  // namespace quorva
