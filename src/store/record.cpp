/*
 * Builds record bytes in place: every line and memo is fitted to its width and copied to its fixed
 * offset.
 */
#include "store/record.h"

#include <algorithm>

namespace quorva {

std::string fitWidth(std::string_view text, std::size_t width) {
    std::string fitted(text.substr(0, std::min(text.size(), width)));
    fitted.resize(width, ' ');
    return fitted;
}

void Record::setLine(int n, std::string_view text) {
    std::string fitted = fitWidth(text, kLineWidth);
    std::copy(fitted.begin(), fitted.end(), bytes.begin() + (n - 1) * kLineWidth);
}

void Record::setMemo(int m, std::string_view text) {
    std::string fitted = fitWidth(text, kMemoWidth);
    // Memos start after the 175 bytes of lines, so memo 4 fills bytes 235..254 and leaves byte 255
    // for the note link.
    std::copy(fitted.begin(), fitted.end(), bytes.begin() + kRecordLines * kLineWidth + (m - 1) * kMemoWidth);
}

Record makeBlankRecord() {
    Record record;
    for (int n = 1; n <= kRecordLines; ++n) record.setLine(n, "");
    record.setLine(3, kBlankMarker);
    for (int m = 1; m <= kMemoLines; ++m) record.setMemo(m, "");
    record.setNoteLink(kBlankNoteLink);
    return record;
}

}  // namespace quorva
