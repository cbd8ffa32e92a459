#pragma once
// The text rules of vCard content lines: escaping, parameter quoting and
// folding on the way out; unescaping and splitting on the way in.

#include <string>
#include <string_view>
#include <vector>

namespace quorva::exchange {

// A text value with \ , ; and line ends escaped.
std::string escapeText(std::string_view text);
// A parameter value in double quotes, with ^ " and line ends written as ^^ ^' ^n.
std::string quoteParameter(std::string_view text);
// One content line as written: CRLF-ended, folded so that no physical line
// passes 75 octets, never inside a UTF-8 sequence.
std::string foldLine(std::string_view line);

// \\ \, \; \n and \N undone; any other backslash stays as it is.
std::string unescapeText(std::string_view text);
// The components of a structured value (N, ADR, ORG), split at ; that is
// not escaped, each unescaped.
std::vector<std::string> splitComponents(std::string_view value);
// Quoted-printable decoded; "=" followed by anything but two hex digits is kept as it is.
std::string decodeQuotedPrintable(std::string_view value);

}  // namespace quorva::exchange
