/*
 * Turns text in a named character set into UTF-8. Names are compared upper-cased. The UTF-8 and
 * ASCII names skip conversion and only validate; every other name goes through iconv. A failure
 * returns empty text and a problem kind, and for bad text also a line number.
 */
#include "exchange/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "exchange/text_codec.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

class Iconv {
public:
    // iconv_open reports failure as (iconv_t)-1, which isOpen tests, so the destructor closes only
    // a real handle.
    explicit Iconv(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
    ~Iconv() {
        if (isOpen()) iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

CharsetText toUtf8(std::string_view bytes, std::string_view charset) {
    const std::string name = upperAscii(charset);
    if (name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII") {
        // Text named ASCII passes whenever it is valid UTF-8, bytes above 127 included.
        if (isValidUtf8(bytes)) return {std::string(bytes), CharsetProblem::None};
        // The first line that is not UTF-8 is the one named.
        int line = 1;
        for (const std::string& text : splitLines(bytes)) {
            if (!isValidUtf8(text)) return {"", CharsetProblem::InvalidText, line};
            ++line;
        }
        return {std::string(bytes), CharsetProblem::None};
    }
    Iconv converter(name);
    if (!converter.isOpen()) return {"", CharsetProblem::UnknownCharset};
    // A copy is made because iconv takes a non-const input pointer.
    std::string input(bytes);
    std::string out;
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.handle(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer is full; the loop continues with it emptied. Any other error
        // stops, and the line is 1 plus the newlines converted so far.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            const auto line = 1 + std::count(out.begin(), out.end(), '\n');
            return {"", CharsetProblem::InvalidText, static_cast<int>(line)};
        }
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // A call with null input flushes the converter's final output, which matters for stateful
    // encodings and also runs on empty input.
    iconv(converter.handle(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return {out, CharsetProblem::None};
}

}  // namespace quorva::exchange
