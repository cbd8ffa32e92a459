#pragma once
// What a card line holds, read the way a person reads it: a phone number,
// an e-mail address, a web address, or plain text (name, street, city).

#include <string>
#include <string_view>
#include <vector>

namespace quorva::exchange {

enum class LineKind { Blank, Phone, Email, Url, Text };

struct LineMeaning {
    LineKind kind = LineKind::Blank;
    std::string value;  // the number or address without its label; the text otherwise
    std::string type;   // vCard TYPE of a labelled phone ("cell", "home", "work", "fax", "pager"), else ""
};

// `line` is CP437 card text; leading and trailing blanks are ignored.
// A phone line is an optional label (Tel, Home, Work, Cell, Fax ...) and a
// number of at least six digits in + - ( ) . / and spaces, with an optional
// extension (x12, ext. 12). E-mail and web lines are one address, with an
// optional label (E-mail:, Web:).
LineMeaning readLine(std::string_view line);

// The e-mail addresses written anywhere in `text` (a note's line such as
// "Email (Work): ann@example.org, or ben@example.org.").
std::vector<std::string> emailAddressesIn(std::string_view text);

}  // namespace quorva::exchange
