#include "platform/key_codes.h"

#include "platform/ascii_case.h"

#include <array>

namespace quorva::keys {

namespace {
// Scan codes of the letter keys A..Z on the PC keyboard.
constexpr std::array<int, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

int altLetter(char letter) {
    letter = upperAscii(letter);
    if (letter < 'A' || letter > 'Z') return 0;
    return -kLetterScan[letter - 'A'];
}

}  // namespace quorva::keys
