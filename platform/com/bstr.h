// BSTR: length-prefixed UTF-16 text owned through SysAllocString and
// SysFreeString. A null BSTR is the empty text. UTF-8 is the program's text;
// the conversions happen only at this boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kg::platform::com {

using BSTR = char16_t*;

BSTR SysAllocString(std::u16string_view text);
BSTR SysAllocStringUtf8(std::string_view utf8);
void SysFreeString(BSTR s);
std::uint32_t SysStringLen(const char16_t* s);
std::u16string_view bstr_view(const char16_t* s);

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);

// ASCII case-insensitive comparison, as member names are matched.
bool equal_ignoring_ascii_case(std::u16string_view a, std::u16string_view b);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace kg::platform::com
