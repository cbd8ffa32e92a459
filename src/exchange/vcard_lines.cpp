/*
 * Turns vCard text into logical content lines. readContentLines cuts the text into physical lines,
 * joins folded and quoted-printable continuations, and hands each logical line to parseLine, which
 * splits off the group, name, parameters and raw value. Parameter values are unquoted and
 * caret-decoded on the way in, but the value itself is left as written for the reader to decode. A
 * line that is too long or has no colon makes the whole read fail with no lines.
 */
#include "exchange/vcard_lines.h"

#include <cctype>

#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// A trailing carriage return is cut, so CRLF and LF files read alike; the loop test is <, so a
// final line end adds no empty line.
std::vector<std::string_view> physicalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The position of the first `wanted` outside double quotes.
std::size_t findUnquoted(std::string_view text, char wanted) {
    // Each double quote flips the state, so a quote left open hides every later match.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == wanted && !quoted) return i;
    }
    return std::string_view::npos;
}

std::string parameterValue(std::string_view raw) {
    // Only a pair of quotes around the whole value is stripped. Then ^n gives a line end, ^^ a
    // caret and ^' a double quote, and any other caret stays: "a^'b" becomes a"b.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '^' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'n' || next == '^' || next == '\'') {
                out.push_back(next == 'n' ? '\n' : next == '^' ? '^' : '"');
                ++i;
                continue;
            }
        }
        out.push_back(raw[i]);
    }
    return out;
}

// "item1.TEL;TYPE=cell" and its value.
std::optional<ContentLine> parseLine(std::string_view logical, int lineNumber) {
    // The colon is looked for outside quotes, so a quoted parameter holding one does not end the
    // name; everything after it is the value, untouched. For "item1.TEL;TYPE=cell:+1" the group is
    // item1 (the part before the last dot), the name TEL, one parameter TYPE=cell and the value
    // +1.
    const std::size_t colon = findUnquoted(logical, ':');
    if (colon == std::string_view::npos) return std::nullopt;
    ContentLine line;
    line.line = lineNumber;
    line.value = std::string(logical.substr(colon + 1));
    std::string_view head = logical.substr(0, colon);
    std::size_t semicolon = findUnquoted(head, ';');
    std::string_view name = head.substr(0, semicolon);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        line.group = std::string(name.substr(0, dot));
        name.remove_prefix(dot + 1);
    }
    line.name = upperAscii(name);
    while (semicolon != std::string_view::npos) {
        head.remove_prefix(semicolon + 1);
        semicolon = findUnquoted(head, ';');
        const std::string_view parameter = head.substr(0, semicolon);
        const std::size_t equals = parameter.find('=');
        // A parameter with no '=' is kept as a bare value with an empty name, as vCard 2.1 writes
        // HOME or QUOTED-PRINTABLE.
        if (equals == std::string_view::npos) line.parameters.push_back({"", parameterValue(parameter)});
        else line.parameters.push_back({upperAscii(parameter.substr(0, equals)), parameterValue(parameter.substr(equals + 1))});
    }
    return line;
}

bool isEncodingName(std::string_view value) {
    const std::string upper = upperAscii(value);
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B" || upper == "8BIT" || upper == "7BIT";
}

ImportError tooLong(int line) { return {line, "line longer than 1 MiB"}; }

}  // namespace

std::string ContentLine::encoding() const {
    for (const Parameter& parameter : parameters) {
        // The first parameter that names an encoding wins, whether it is written ENCODING=... or
        // bare.
        if (parameter.name == "ENCODING") return upperAscii(parameter.value);
        if (parameter.name.empty() && isEncodingName(parameter.value)) return upperAscii(parameter.value);
    }
    return "";
}

std::string ContentLine::charset() const {
    for (const Parameter& parameter : parameters)
        if (parameter.name == "CHARSET") return parameter.value;
    return "";
}

std::vector<std::string> ContentLine::types() const {
    std::vector<std::string> types;
    for (const Parameter& parameter : parameters) {
        if (parameter.name == "TYPE") {
            std::size_t start = 0;
            // The test is <=, so "TYPE=home,work" gives home and work, and an empty TYPE gives one
            // empty type.
            while (start <= parameter.value.size()) {
                std::size_t end = parameter.value.find(',', start);
                if (end == std::string::npos) end = parameter.value.size();
                types.push_back(lowerAscii(std::string_view(parameter.value).substr(start, end - start)));
                start = end + 1;
            }
        } else if (parameter.name.empty() && !isEncodingName(parameter.value)) {
            types.push_back(lowerAscii(parameter.value));
        }
    }
    return types;
}

ContentLines readContentLines(std::string_view text) {
    ContentLines result;
    const std::vector<std::string_view> lines = physicalLines(text);
    std::size_t i = 0;
    // Clears the lines so a caller gets either lines or an error, never a mix of both.
    auto fail = [&](ImportError error) {
        result.lines.clear();
        result.error = std::move(error);
        return result;
    };
    while (i < lines.size()) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (lines[i].size() > kMaxLineOctets) return fail(tooLong(lineNumber));
        // Lines of only blanks and tabs are skipped and start no property.
        if (lines[i].find_first_not_of(" \t") == std::string_view::npos) {
            ++i;
            continue;
        }
        std::string logical(lines[i++]);
        // A line that begins with a blank continues the one before it.
        while (i < lines.size() && !lines[i].empty() && (lines[i][0] == ' ' || lines[i][0] == '\t')) {
            if (lines[i].size() > kMaxLineOctets) return fail(tooLong(static_cast<int>(i) + 1));
            logical.append(lines[i].substr(1));
            ++i;
            // Each piece and the joined line are both held to the limit; the error for the joined
            // line names the line the property begins on.
            if (logical.size() > kMaxLineOctets) return fail(tooLong(lineNumber));
        }
        std::optional<ContentLine> line = parseLine(logical, lineNumber);
        if (!line) return fail({lineNumber, "not a vCard line (no ':')"});
        const std::string encoding = line->encoding();
        // Quoted-printable: "=" at the end is a soft line break.
        if (encoding == "QUOTED-PRINTABLE") {
            while (!line->value.empty() && line->value.back() == '=' && i < lines.size()) {
                line->value.pop_back();
                // The next physical line is appended whole, leading blanks and all, for as long as
                // the value still ends in '='.
                line->value.append(lines[i++]);
                if (line->value.size() > kMaxLineOctets) return fail(tooLong(lineNumber));
            }
        }
        // vCard 2.1 base64 may go on in lines that are not indented, up to a blank line.
        if (encoding == "BASE64" || encoding == "B") {
            // The lines that follow are consumed up to a blank line or one with a colon, and
            // dropped: the value keeps only its first line.
            while (i < lines.size() && !lines[i].empty() && lines[i].find(':') == std::string_view::npos) {
                if (lines[i].size() > kMaxLineOctets) return fail(tooLong(static_cast<int>(i) + 1));
                ++i;
            }
        }
        result.lines.push_back(std::move(*line));
    }
    return result;
}

}  // namespace quorva::exchange
