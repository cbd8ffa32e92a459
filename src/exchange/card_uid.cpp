/*
 * Builds a random UUID string. It takes 16 bytes from getrandom, setting the version and variant
 * bits. If getrandom does not fill all 16, a clock-and-process-seeded generator supplies them
 * instead. The result is 32 lower-case hex digits with dashes.
 */
#include "exchange/card_uid.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace quorva::exchange {

std::string newCardUid() {
    std::array<unsigned char, 16> bytes{};
    // A failure and a short read both lead to the fallback.
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        // Without the kernel's generator: the clock and the process, mixed.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The shift binds tighter than ^, so the pid is moved up 40 bits before it is mixed in.
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_sec) * 1000000007ULL ^
                            static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(::getpid()) << 40;
        for (unsigned char& byte : bytes) {
            // Each byte is the top eight bits of the running value after one multiply-and-add
            // step.
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(mix >> 56);
        }
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the RFC's variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uid;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
        uid += kHex[bytes[i] >> 4];
        uid += kHex[bytes[i] & 15];
    }
    return uid;
}

}  // namespace quorva::exchange
