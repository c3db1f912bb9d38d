/*
 * Looks the theme number up in two places of the current user's registry and stops at the first
 * hit. Both lookups go through one reader that turns a failure of any kind into "none", so the
 * caller can't tell a missing setting from a refused read.
 */
#include "src-pptx-com-addin/src/server/office_theme.h"

#include <string>

namespace kg::addin {

namespace {
constexpr std::string_view kCommonKey = "Software\\Microsoft\\Office\\16.0\\Common";
constexpr std::string_view kIdentitiesKey = "Software\\Microsoft\\Office\\16.0\\Common\\Roaming\\Identities";
constexpr std::string_view kIdentityThemeKey = "\\Settings\\1186\\{00000000-0000-0000-0000-000000000000}";
}  // namespace

std::optional<std::uint32_t> read_hkcu_dword(const platform::Registry& registry, std::string_view key,
                                             std::string_view name) {
    const auto value = registry.read_value(platform::Hive::CurrentUser, key, name);
    if (!value || value->type != platform::RegistryType::Dword) return std::nullopt;
    return std::uint32_t(value->number);
}

std::optional<std::uint32_t> read_office_ui_theme(const platform::Registry& registry) {
    // The test is whether a value was found, not whether it is non-zero: a stored 0 is returned
    // and ends the search.
    if (const auto theme = read_hkcu_dword(registry, kCommonKey, "UI Theme")) return theme;
    const auto identities = registry.subkey_names(platform::Hive::CurrentUser, kIdentitiesKey);
    if (!identities) return std::nullopt;
    for (const std::string& identity : *identities)
        if (const auto theme =
                read_hkcu_dword(registry, std::string(kIdentitiesKey) + "\\" + identity + std::string(kIdentityThemeKey), "Data"))
            return theme;
    return std::nullopt;
}

}  // namespace kg::addin
