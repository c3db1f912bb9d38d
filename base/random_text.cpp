/*
 * Fills a buffer with system random bytes and spells each as two hex digits, high half first: byte
 * 10 gives "0a".
 */
#include "base/random_text.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kg {

Result<std::string> random_hex(std::size_t byte_count) {
    std::vector<unsigned char> bytes(byte_count);
    std::size_t got = 0;
    while (got < bytes.size()) {
        // A call may deliver fewer bytes than asked, so the next one continues at got.
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"no_random", std::strerror(errno)};
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * byte_count);
    for (unsigned char b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace kg
