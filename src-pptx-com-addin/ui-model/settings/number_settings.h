// The number settings of the style toolbars' number-format editing: the
// length limit of a typed format text, and the check of a custom format's
// prefix, postfix and decimals against the registry's `number.prefix`,
// `number.postfix` and `number.decimals`.
#pragma once

#include <cstdint>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::addin {

// The max of `number.decimals` plus the maxLength of `number.prefix` and of
// `number.postfix`, plus 3 (29 with the shipped file).
std::uint64_t number_format_max_length();
std::uint64_t number_format_max_length(const SettingsRegistry& registry);

// Violations of the given parts (nullptr or null: not given), in the order
// prefix, postfix, decimals; a violation's setting id and path are both the
// setting's id.
std::vector<SettingViolation> check_number_settings(const Json* prefix, const Json* postfix, const Json* decimals,
                                                    SettingsSurface surface);
std::vector<SettingViolation> check_number_settings(const SettingsRegistry& registry, const Json* prefix,
                                                    const Json* postfix, const Json* decimals,
                                                    SettingsSurface surface);

}  // namespace kg::addin
