/*
 * Turns the bytes of a file into UTF-8 text, or into an error that carries a line number. The
 * character set is chosen in this order: the one the user names, then a byte order mark, then
 * UTF-16 guessed from zero bytes, then the bytes as they are when they are UTF-8 or start a vCard,
 * and last Windows-1252, which is reported as assumed. Every conversion goes through converted,
 * which turns the converter's problems into import errors.
 */
#include "exchange/input_text.h"

#include "exchange/charset.h"
#include "exchange/text_codec.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kFallback = "WINDOWS-1252";

// UTF-16 without a mark: text of Latin letters has a zero byte in every
// other place.
std::string_view utf16Order(std::string_view bytes) {
    // Looks at no more than the first 64 byte pairs. With fewer than two pairs no guess is made.
    const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 64);
    if (pairs < 2) return {};
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char first = bytes[2 * i], second = bytes[2 * i + 1];
        little += first != '\0' && second == '\0';
        big += first == '\0' && second != '\0';
    }
    // At least three quarters of the pairs must fit the pattern: with 64 pairs, that is 48.
    if (little * 4 >= pairs * 3) return "UTF-16LE";
    if (big * 4 >= pairs * 3) return "UTF-16BE";
    return {};
}

// Counts the newlines before the offset, starting from 1: an offset in the third line gives 3.
int lineAt(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

InputText converted(std::string_view bytes, std::string_view charset, std::string message) {
    CharsetText text = toUtf8(bytes, charset);
    InputText input;
    if (text.problem == CharsetProblem::UnknownCharset) {
        input.error = ImportError{1, "unknown character set " + std::string(charset)};
    } else if (text.problem == CharsetProblem::InvalidText) {
        input.error = ImportError{text.badLine, std::move(message)};
    } else {
        input.utf8 = std::move(text.utf8);
        // A mark that the conversion kept (UTF-16LE named, UTF-8 named) is no text.
        if (std::string_view(input.utf8).starts_with(kUtf8Mark)) input.utf8.erase(0, kUtf8Mark.size());
    }
    return input;
}

}  // namespace

// Leading blanks are skipped and case is ignored, so "\r\n begin:vcard" counts as a vCard.
bool startsWithVcard(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    constexpr std::string_view begin = "BEGIN:VCARD";
    return text.size() - start >= begin.size() && equalIgnoringCase(text.substr(start, begin.size()), begin);
}

InputText inputText(std::string_view bytes, std::string_view charset) {
    // A character set the user names wins over any byte order mark; converted removes a UTF-8 mark
    // that is left in.
    if (!charset.empty()) return converted(bytes, charset, "text is not valid " + std::string(charset));
    if (bytes.starts_with(kUtf16LeMark))
        return converted(bytes.substr(kUtf16LeMark.size()), "UTF-16LE", "text is not valid UTF-16");
    if (bytes.starts_with(kUtf16BeMark))
        return converted(bytes.substr(kUtf16BeMark.size()), "UTF-16BE", "text is not valid UTF-16");
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
        return converted(bytes, "UTF-8", "text is not valid UTF-8 (its byte order mark says it is)");
    }
    // This guess comes before the zero-byte check, so UTF-16 without a mark is not rejected as not
    // being text.
    if (const std::string_view order = utf16Order(bytes); !order.empty())
        return converted(bytes, order, "text is not valid " + std::string(order));
    // The error's line is counted in the raw bytes.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        InputText input;
        input.error = ImportError{lineAt(bytes, nul), "neither vCard nor CSV: not text (a zero byte)"};
        return input;
    }
    // Text that starts with BEGIN:VCARD is passed on unchanged, even when it is not valid UTF-8.
    if (isValidUtf8(bytes) || startsWithVcard(bytes)) return {std::string(bytes), "", std::nullopt};
    InputText input = converted(bytes, kFallback,
                                "neither UTF-8 nor Windows-1252 text (--charset names its character set)");
    // The assumed character set is recorded only when the conversion works.
    if (!input.error) input.assumedCharset = "Windows-1252";
    return input;
}

}  // namespace quorva::exchange
