// The Windows font-substitutes table: a face name (trimmed, ASCII lower case)
// to the family drawn in its place (trimmed, as the registry spells it).
#pragma once

#include <map>
#include <string>

#include "platform/registry/registry.h"

namespace kg::addin::text {

using FontSubstitutes = std::map<std::string, std::string>;

// Reads HKEY_LOCAL_MACHINE's font-substitutes key; never fails. Text values
// (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ: its first text) count; the key is the
// value name up to its first comma, the substitute the data up to its first
// comma; empty ones are skipped and a later key replaces an earlier one. No
// registry, no key, or an unreadable value gives fewer or no entries.
FontSubstitutes read_font_substitutes(const platform::Registry* registry);

}  // namespace kg::addin::text
