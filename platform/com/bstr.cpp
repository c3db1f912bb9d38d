/*
 * Keeps each string in one heap block whose first four bytes hold its length in bytes, and hands
 * out a pointer just past them. Freeing and measuring both step back over that prefix, so they
 * accept only null or a pointer that SysAllocString returned.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

#include "base/ascii_text.h"

namespace kg::platform::com {

BSTR SysAllocString(std::u16string_view text) {
    // Layout: a 32-bit byte length, then the characters and a NUL.
    auto* block = static_cast<char*>(std::malloc(4 + (text.size() + 1) * sizeof(char16_t)));
    if (!block) return nullptr;
    std::uint32_t bytes = static_cast<std::uint32_t>(text.size() * sizeof(char16_t));
    std::memcpy(block, &bytes, 4);
    auto* chars = reinterpret_cast<char16_t*>(block + 4);
    // An empty view may hold a null pointer, which memcpy must not be given.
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
    // The prefix counts bytes, so "ab" stores 4 and gives 2; NULs inside the text are counted.
    return bytes / sizeof(char16_t);
}

std::u16string_view bstr_view(const char16_t* s) { return s ? std::u16string_view(s, SysStringLen(s)) : u""; }

bool equal_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) { return ascii_iequals(a, b); }
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) { return ascii_iequals(a, b); }

}  // namespace kg::platform::com
