#pragma once
// What reading contacts needs besides their text: the transliterator that
// makes card text of any script, and the user's own country, whose name an
// envelope leaves out.

#include <string>

#include "platform/cp437_transliterator.h"

namespace quorva::exchange {

struct ImportContext {
    Cp437Transliterator& text;
    std::string homeCountry;  // ISO 3166 alpha-2 code; "" when unknown (every country is then written)
};

}  // namespace quorva::exchange
