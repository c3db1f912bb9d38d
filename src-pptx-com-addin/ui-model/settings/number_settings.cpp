/*
 * Works out the length limit of a typed number format and checks a custom format's three parts
 * against a settings registry. Each public function has a form that takes a registry and a form
 * that loads one and hands it on. The limit finds its settings by id alone, while the check also
 * needs the setting to have a binding and takes its verdict from check_setting_value. No state is
 * kept between calls.
 */
#include "src-pptx-com-addin/ui-model/settings/number_settings.h"

#include <cmath>
#include <string_view>

namespace kg::addin {

namespace {

const SettingDef* first_setting(const SettingsRegistry& registry, std::string_view id) {
    for (const SettingDef& s : registry.settings)
        if (s.id == id) return &s;
    return nullptr;
}

// Only a setting with a binding is found this way.
const SettingDef* bound_setting(const SettingsRegistry& registry, std::string_view id) {
    for (const ResolvedBinding& b : registry.bindings)
        if (registry.settings.at(b.setting).id == id) return &registry.settings.at(b.setting);
    return nullptr;
}

// Converting a double outside the range of uint64_t is undefined behaviour, so both ends are
// caught first. The upper test uses 2^64 because UINT64_MAX has no exact double. A fraction is cut
// off: 2.9 gives 2.
std::uint64_t to_unsigned(double bound) {
    if (!(bound > 0)) return 0;  // negative or NaN
    if (bound >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(bound);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

std::uint64_t number_format_max_length(const SettingsRegistry& registry) {
    const SettingDef* decimals = first_setting(registry, "number.decimals");
    const SettingDef* prefix = first_setting(registry, "number.prefix");
    const SettingDef* postfix = first_setting(registry, "number.postfix");
    // A missing setting or an unset limit counts as 0, so an empty registry gives 3.
    std::uint64_t total = decimals && decimals->max ? to_unsigned(*decimals->max) : 0;
    total = saturating_add(total, prefix ? prefix->max_length.value_or(0) : 0);
    total = saturating_add(total, postfix ? postfix->max_length.value_or(0) : 0);
    return saturating_add(total, 3);
}

std::uint64_t number_format_max_length() { return number_format_max_length(load_settings_registry()); }

std::vector<SettingViolation> check_number_settings(const SettingsRegistry& registry, const Json* prefix,
                                                    const Json* postfix, const Json* decimals,
                                                    SettingsSurface surface) {
    const bool blocking = surface_blocks(registry, surface_name(surface));
    std::vector<SettingViolation> violations;
    for (auto [id, value] : {std::pair{"number.prefix", prefix}, std::pair{"number.postfix", postfix},
                             std::pair{"number.decimals", decimals}}) {
        // A part that was not given is skipped before any lookup, so it can never be a violation.
        if (!value || value->is_null()) continue;
        const SettingDef* setting = bound_setting(registry, id);
        if (!setting) continue;
        SettingCheck check = check_setting_value(*setting, *value, false);
        // Rounding counts as an adjustment too: for an integer setting 2.5 becomes 3, which a
        // blocking surface refuses and another lets pass.
        const bool refused = check.outcome == SettingCheck::Outcome::Rejected ||
                             (blocking && check.outcome == SettingCheck::Outcome::Adjusted);
        if (refused) violations.push_back({setting->id, setting->id, std::move(check.text), check.kind});
    }
    return violations;
}

std::vector<SettingViolation> check_number_settings(const Json* prefix, const Json* postfix, const Json* decimals,
                                                    SettingsSurface surface) {
    return check_number_settings(load_settings_registry(), prefix, postfix, decimals, surface);
}

}  // namespace kg::addin
