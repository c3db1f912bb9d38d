#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

namespace kg::platform::com {

BSTR SysAllocString(std::u16string_view text) {
    // Layout: a 32-bit byte length, then the characters and a NUL.
    auto* block = static_cast<char*>(std::malloc(4 + (text.size() + 1) * sizeof(char16_t)));
    if (!block) return nullptr;
    std::uint32_t bytes = static_cast<std::uint32_t>(text.size() * sizeof(char16_t));
    std::memcpy(block, &bytes, 4);
    auto* chars = reinterpret_cast<char16_t*>(block + 4);
    if (!text.empty()) std::memcpy(chars, text.data(), bytes);
    chars[text.size()] = u'\0';
    return chars;
}

BSTR SysAllocStringUtf8(std::string_view utf8) { return SysAllocString(utf8_to_utf16(utf8)); }

void SysFreeString(BSTR s) {
    if (s) std::free(reinterpret_cast<char*>(s) - 4);
}

std::uint32_t SysStringLen(const char16_t* s) {
    if (!s) return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(s) - 4, 4);
    return bytes / sizeof(char16_t);
}

std::u16string_view bstr_view(const char16_t* s) { return s ? std::u16string_view(s, SysStringLen(s)) : u""; }

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = b(i);
        std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        char32_t cp = 0xFFFD;
        bool ok = n != 0 && c <= 0xF4 && i + n <= s.size();
        if (ok) {
            cp = n == 1 ? c : (c & (0x7F >> n));
            for (std::size_t k = 1; k < n && ok; ++k) {
                if ((b(i + k) & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (b(i + k) & 0x3F);
            }
            if (ok && ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                       (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
                ok = false;
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {
template <class C>
C lower(C c) { return (c >= 'A' && c <= 'Z') ? static_cast<C>(c + 32) : c; }
template <class V>
bool eq_ci(V a, V b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
}  // namespace

bool equal_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) { return eq_ci(a, b); }
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) { return eq_ci(a, b); }

}  // namespace kg::platform::com
