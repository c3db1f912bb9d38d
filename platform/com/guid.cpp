/*
 * Makes random version 4 GUIDs from the kernel's random source and writes GUIDs as lower-case text
 * without braces.
 */
#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "platform/com/unknown.h"

namespace kg::platform::com {

HRESULT CoCreateGuid(GUID* out) {
    if (!out) return E_POINTER;
    unsigned char b[16];
    std::size_t got = 0;
    while (got < sizeof b) {
        // getrandom may return fewer bytes than asked, so the loop fills the rest; on failure *out
        // stays untouched.
        ssize_t n = ::getrandom(b + got, sizeof b - got, 0);
        if (n <= 0) return E_FAIL;
        got += static_cast<std::size_t>(n);
    }
    // The top four bits become 4, so 0xAB turns into 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // The first byte drawn becomes the highest, so guid_text shows the bytes in the order drawn.
    out->data1 = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    out->data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
    out->data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
    std::memcpy(out->data4, b + 8, 8);
    return S_OK;
}

std::string guid_text(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

}  // namespace kg::platform::com
