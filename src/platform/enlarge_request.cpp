#include "platform/enlarge_request.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace quorva {

namespace {

// `text` broken into lines of at most `width` between words (a word longer
// than a line is cut).
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t length = std::min(text.size() - start, width);
        if (start + length < text.size()) {
            const std::size_t space = text.rfind(' ', start + length);
            if (space != std::string::npos && space > start) length = space - start;
        }
        lines.push_back(text.substr(start, length));
        start += length;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return lines;
}

std::size_t longestWord(const std::string& text) {
    std::size_t longest = 0, length = 0;
    for (char ch : text) {
        length = ch == ' ' ? 0 : length + 1;
        longest = std::max(longest, length);
    }
    return longest;
}

}  // namespace

std::vector<std::string> enlargeRequest(int width, int height) {
    if (width < 1 || height < 1) return {};
    const auto columns = static_cast<std::size_t>(width);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // From whole sentences, one to a line, down to the bare size needed; the
    // way out (q, Esc, F10 or Ctrl+C) on the last line while there is room.
    const std::vector<std::vector<std::string>> texts = {
        {"Quorva needs a terminal of at least 80 x 25.", "This one is " + size + ".", "Please enlarge it.",
         "Or press q to quit (unsaved cards are kept in a recovery file)."},
        {"Needs 80 x 25, this is " + size + ".", "Please enlarge, or press q to quit."},
        {"Needs 80x25", "q quits"},
        {"80x25", "q quits"},
        {"Needs 80x25"},
        {"80x25"},
    };
    for (const std::vector<std::string>& sentences : texts) {
        std::vector<std::string> lines;
        bool wordsWhole = true;
        for (const std::string& sentence : sentences) {
            for (std::string& line : wrap(sentence, columns)) lines.push_back(std::move(line));
            wordsWhole = wordsWhole && longestWord(sentence) <= columns;
        }
        if (wordsWhole && lines.size() <= static_cast<std::size_t>(height)) return lines;
    }
    std::vector<std::string> lines = wrap(texts.back().front(), columns);
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(height)));
    return lines;
}

bool quitsEnlargeRequest(int key) {
    constexpr int kCtrlC = 3;
    return key == 'q' || key == 'Q' || key == keys::Esc || key == keys::F10 || key == kCtrlC;
}

}  // namespace quorva
