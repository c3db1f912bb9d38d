// BSTR: length-prefixed UTF-16 text owned through SysAllocString and
// SysFreeString. A null BSTR is the empty text. UTF-8 is the program's text;
// the conversions happen only at this boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace kg::platform::com {

using BSTR = char16_t*;

BSTR SysAllocString(std::u16string_view text);
BSTR SysAllocStringUtf8(std::string_view utf8);
void SysFreeString(BSTR s);
std::uint32_t SysStringLen(const char16_t* s);
std::u16string_view bstr_view(const char16_t* s);

// The conversions at this boundary are the program's one codec
// (base/utf8.h): invalid bytes and unpaired surrogates become U+FFFD.
using kg::utf16_to_utf8;
using kg::utf8_to_utf16;

// ASCII case-insensitive comparison, as member names are matched.
bool equal_ignoring_ascii_case(std::u16string_view a, std::u16string_view b);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace kg::platform::com
