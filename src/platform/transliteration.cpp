#include "platform/transliteration.h"

#include <iconv.h>
#include <locale.h>

#include <array>

#include "platform/utf8.h"

namespace quorva {

namespace {

// The transliteration tables belong to the C library's UTF-8 locale; with the
// plain C locale every character would come out as "?". C.UTF-8 is used for
// the call alone, whatever the program's own locale is.
class Utf8LocaleScope {
public:
    Utf8LocaleScope() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (locale_ != nullptr) previous_ = uselocale(locale_);
    }
    ~Utf8LocaleScope() {
        if (locale_ == nullptr) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t locale_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

}  // namespace

std::string transliterate(char32_t ch) {
    if (ch == U'?' || ch == 0 || ch > 0x10FFFF) return ch == U'?' ? "?" : "";
    Utf8LocaleScope scope;
    iconv_t converter = iconv_open("CP437//TRANSLIT", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = utf8Of(ch);
    std::array<char, 16> out{};
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    std::string text(out.data(), static_cast<std::size_t>(outPtr - out.data()));
    // The library writes "?" for a character it has no rule for.
    if (text == "?") return {};
    return text;
}

}  // namespace quorva
