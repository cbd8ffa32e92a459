/*
 * Escapes, quotes and folds vCard content lines on the way out, and unescapes, splits and decodes
 * quoted-printable values on the way in. Each function works on its own argument and keeps no
 * state; splitComponents runs unescapeText on every piece it cuts.
 */
#include "exchange/vcard_text.h"

namespace quorva::exchange {

namespace {

// The limit covers content octets only, not the CRLF; a continuation line spends one of its 75
// octets on the leading space.
constexpr std::size_t kFoldOctets = 75;

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so a cut just before one would split a
// character.
bool isContinuationByte(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// Returns -1 for anything that is not a hex digit, so a caller can check both digits of an escape.
int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

}  // namespace

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '\\': out += "\\\\"; break;
            case ',': out += "\\,"; break;
            case ';': out += "\\;"; break;
            case '\n': out += "\\n"; break;
            default: out.push_back(ch);
        }
    }
    return out;
}

std::string quoteParameter(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        switch (ch) {
            case '^': out += "^^"; break;
            case '"': out += "^'"; break;
            case '\n': out += "^n"; break;
            default: out.push_back(ch);
        }
    }
    return out + "\"";
}

std::string foldLine(std::string_view line) {
    std::string out;
    // A worked case: when the byte at index 75 continues a two-byte character that starts at 74,
    // cut backs off to 74; the first line then holds 74 octets and the whole character starts the
    // next line.
    std::size_t limit = kFoldOctets;  // the first line; later ones start with a space
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && isContinuationByte(line[cut])) --cut;
        // cut reaches 0 only when every octet up to the limit is a continuation byte.
        if (cut == 0) cut = limit;  // not UTF-8: cut where the octets run out
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // The leading space of a continuation line counts, so later lines carry at most 74 octets
        // of content.
        limit = kFoldOctets - 1;
    }
    out.append(line);
    out += "\r\n";
    return out;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash as the last character has nothing after it and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\\' || next == ',' || next == ';') {
                out.push_back(next);
                ++i;
                continue;
            }
            if (next == 'n' || next == 'N') {
                out.push_back('\n');
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<std::string> splitComponents(std::string_view value) {
    std::vector<std::string> components;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last component is pushed; "" gives one empty
    // component and "a;;b" gives three.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        // An escaped character is jumped over, so "\;" stays inside its component until
        // unescapeText turns it into ";".
        if (i < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == ';') {
            components.push_back(unescapeText(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    return components;
}

std::string decodeQuotedPrintable(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=') {
            // Both bounds checks keep an "=" near the end, as in "=A" or "=", as literal text.
            const int high = i + 1 < value.size() ? hexValue(value[i + 1]) : -1;
            const int low = i + 2 < value.size() ? hexValue(value[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                // For example, "=C3=A9" becomes the two bytes 0xC3 and 0xA9, and the loop jumps
                // over the two digits.
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

}  // namespace quorva::exchange
