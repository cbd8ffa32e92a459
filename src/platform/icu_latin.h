#pragma once
// Text of any script in Latin letters, through ICU's transliterator ("Any-Latin;
// Latin-ASCII": Москва gives Moskva, 北京 "bei jing"). The system's ICU library
// and its data are large and most card files never need them: they are
// loaded the first time text asks for them, never at start.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorva {

class IcuLatin {
public:
    IcuLatin();
    ~IcuLatin();
    IcuLatin(const IcuLatin&) = delete;
    IcuLatin& operator=(const IcuLatin&) = delete;

    // `text` in ASCII Latin letters; characters without a Latin form come back
    // as they were. Nothing when ICU cannot be loaded (then nothing is tried again).
    std::optional<std::u32string> toLatin(std::u32string_view text);

private:
    struct Loaded;
    enum class State { NotTried, Loaded, Missing };
    State state_ = State::NotTried;
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace quorva
