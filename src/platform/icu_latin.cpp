/*
 * Loads ICU's transliterator on the first call to IcuLatin::toLatin and runs text through it,
 * turning code points into UTF-16 for ICU and the result back into code points. The first load's
 * outcome, good or not, stays in state_, so a missing library, symbol or transliterator is tried
 * only once. loaded_ holds the two functions and the open transliterator, which the destructor
 * closes.
 */
#include "platform/icu_latin.h"

#include <dlfcn.h>
#include <unicode/utrans.h>
#include <unicode/uvernum.h>

#include <vector>

namespace quorva {

namespace {

// ICU's C functions carry its major version in their names (utrans_openU_72),
// as its headers rename them: the names are taken from the same headers, so
// the library loaded is the one the program was built against.
#define QUORVA_ICU_NAME_TEXT(name) #name
// Two levels so that the argument is macro-expanded first: utrans_openU becomes its versioned name
// before it is turned into a string.
#define QUORVA_ICU_NAME(name) QUORVA_ICU_NAME_TEXT(name)

constexpr const char* kLibrary = "libicui18n.so." U_ICU_VERSION_SHORT;
constexpr std::u16string_view kRules = u"Any-Latin; Latin-ASCII";

template <typename Function>
Function* symbol(void* library, const char* name) {
    return reinterpret_cast<Function*>(dlsym(library, name));
}

// Code points from 0x10000 on become a surrogate pair: for U+1F600, 0xF600 remains, giving 0xD83D
// and 0xDE00.
void appendUtf16(std::u16string& out, char32_t ch) {
    if (ch < 0x10000) {
        out.push_back(static_cast<char16_t>(ch));
        return;
    }
    ch -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (ch >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (ch & 0x3FF)));
}

std::u32string fromUtf16(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate followed by a low one joins into one code point; a lone surrogate
        // passes through as its own value.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

}  // namespace

struct IcuLatin::Loaded {
    decltype(&utrans_transUChars) transliterate = nullptr;
    decltype(&utrans_close) close = nullptr;
    UTransliterator* transliterator = nullptr;
};

IcuLatin::IcuLatin() = default;

IcuLatin::~IcuLatin() {
    if (loaded_) loaded_->close(loaded_->transliterator);
}

std::optional<std::u32string> IcuLatin::toLatin(std::u32string_view text) {
    if (state_ == State::NotTried) {
        // Marked Missing before anything can fail, so every early return below leaves the load
        // recorded as tried; the half-filled Loaded is freed on those returns.
        state_ = State::Missing;
        // Never unloaded: ICU keeps caches of its own for the whole process.
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr) return std::nullopt;
        const auto open = symbol<decltype(utrans_openU)>(library, QUORVA_ICU_NAME(utrans_openU));
        auto loaded = std::make_unique<Loaded>();
        loaded->transliterate = symbol<decltype(utrans_transUChars)>(library, QUORVA_ICU_NAME(utrans_transUChars));
        loaded->close = symbol<decltype(utrans_close)>(library, QUORVA_ICU_NAME(utrans_close));
        if (open == nullptr || loaded->transliterate == nullptr || loaded->close == nullptr) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        loaded->transliterator = open(kRules.data(), static_cast<int32_t>(kRules.size()), UTRANS_FORWARD, nullptr, 0,
                                      nullptr, &status);
        if (U_FAILURE(status) || loaded->transliterator == nullptr) return std::nullopt;
        loaded_ = std::move(loaded);
        state_ = State::Loaded;
    }
    if (state_ != State::Loaded) return std::nullopt;

    std::u16string input;
    for (char32_t ch : text) appendUtf16(input, ch);
    // Latin is longer than most scripts (one Han character is a syllable):
    // the room grows until the result fits.
    for (std::size_t room = input.size() * 4 + 16;; room *= 2) {
        // ICU transliterates in place: the input is copied into the buffer, length and limit start
        // at its size, and on return length is the result's length.
        std::vector<char16_t> buffer(room);
        std::copy(input.begin(), input.end(), buffer.begin());
        auto length = static_cast<int32_t>(input.size());
        int32_t limit = length;
        UErrorCode status = U_ZERO_ERROR;
        loaded_->transliterate(loaded_->transliterator, buffer.data(), &length, static_cast<int32_t>(room), 0, &limit,
                               &status);
        // Once room reaches 64 times the input plus 1024 units, an overflow falls through to the
        // failure return: for 10 units, room grows 56, 112, 224, 448, 896, 1792 and stops there.
        if (status == U_BUFFER_OVERFLOW_ERROR && room < input.size() * 64 + 1024) continue;
        if (U_FAILURE(status)) return std::nullopt;
        return fromUtf16({buffer.data(), static_cast<std::size_t>(length)});
    }
}

}  // namespace quorva
