// Which Office UI theme the user chose, as Office keeps it in the current
// user's registry: the "UI Theme" value of the Common key, else the first
// roaming identity (in enumeration order) whose settings hold it. The
// number is reported as it stands; what it means is Office's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/registry/registry.h"

namespace kg::addin {

// A REG_DWORD value under HKEY_CURRENT_USER; none for a missing key or
// value, a refused read or a value of another type.
std::optional<std::uint32_t> read_hkcu_dword(const platform::Registry& registry, std::string_view key,
                                             std::string_view name);

std::optional<std::uint32_t> read_office_ui_theme(const platform::Registry& registry);

}  // namespace kg::addin
