#pragma once
// The bytes of a file to import as UTF-8: in the character set the user
// names, else as a byte order mark says (UTF-8, UTF-16), else as UTF-16 when
// it looks it, else as UTF-8 when it is valid, else, for a table, as
// Windows-1252 (what Outlook's export on Windows writes), which is then
// said. A vCard that is not UTF-8 is left as it is: its properties name
// their own character sets.

#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_result.h"

namespace quorva::exchange {

struct InputText {
    std::string utf8;
    std::string assumedCharset;  // "Windows-1252" when that was a guess
    std::optional<ImportError> error;
};

// `charset` is the user's name for it; "" to tell it from the bytes.
InputText inputText(std::string_view bytes, std::string_view charset);

// Whether the text's first line that is not blank is BEGIN:VCARD.
bool startsWithVcard(std::string_view text);

}  // namespace quorva::exchange
