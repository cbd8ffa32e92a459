#pragma once
// The content lines of a vCard file, unfolded: folded lines joined,
// quoted-printable soft line breaks followed, a line of megabytes refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_result.h"

namespace quorva::exchange {

constexpr std::size_t kMaxLineOctets = std::size_t{1} << 20;

struct Parameter {
    std::string name;   // upper case; empty for a vCard 2.1 bare value such as HOME
    std::string value;  // unquoted, ^n ^^ ^' decoded
};

struct ContentLine {
    int line = 0;       // where it begins in the input, 1-based
    std::string group;  // "item1" of item1.TEL
    std::string name;   // upper case
    std::vector<Parameter> parameters;
    std::string value;  // as written (still escaped or encoded)

    // QUOTED-PRINTABLE, BASE64, B ... in upper case, "" when none.
    std::string encoding() const;
    std::string charset() const;
    // TYPE values and bare 2.1 parameters, lower case.
    std::vector<std::string> types() const;
};

struct ContentLines {
    std::vector<ContentLine> lines;
    std::optional<ImportError> error;
};

ContentLines readContentLines(std::string_view text);

}  // namespace quorva::exchange
