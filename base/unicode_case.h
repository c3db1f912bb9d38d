// Full Unicode lower-case mapping for comparing texts without regard to
// case: the root locale's rules (ICU), so the answer never depends on the
// user's locale (no Turkish dotless i, no Lithuanian dot). "ẞ" becomes "ß",
// "İ" becomes "i̇" (two scalars). Invalid UTF-8 reads as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kg {

std::string unicode_full_lower(std::string_view text);

}  // namespace kg
