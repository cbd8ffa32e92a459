/*
 * Sorts an address label into a kind by its ASCII upper-cased text: WORK, BUSINESS or OFFICE win
 * before HOME, so "Home Office" is Work; an empty label is Unknown.
 */
#include "exchange/contact.h"

#include "platform/ascii_case.h"

namespace quorva::exchange {

AddressKind addressKindOf(std::string_view label) {
    const std::string upper = upperAscii(label);
    for (std::string_view work : {"WORK", "BUSINESS", "OFFICE"})
        if (upper.find(work) != std::string::npos) return AddressKind::Work;
    if (upper.find("HOME") != std::string::npos) return AddressKind::Home;
    return upper.empty() ? AddressKind::Unknown : AddressKind::Other;
}

}  // namespace quorva::exchange
