// The settings registry: the embedded settings.json read once, on first use,
// with its bindings resolved into path segments and its surfaces into
// policies; and the two questions every settings check starts from: does a
// surface block, and which part of a write does a binding govern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/settings/settings_file.h"

namespace kg::addin {

enum class ViolationPolicy { Block, Adjust, Repair };

struct ResolvedBinding {
    // The binding's path split at every "."; a segment "*" matches any one
    // segment of a write path.
    std::vector<std::string> segments;
    std::size_t setting = 0;  // index into SettingsRegistry::settings
    BindingShape shape = BindingShape::Value;
};

struct SettingsRegistry {
    std::vector<SettingDef> settings;
    std::vector<ResolvedBinding> bindings;
    // Sorted by name in byte order.
    std::vector<std::pair<std::string, ViolationPolicy>> surfaces;
    std::uint32_t version = 0;
};

// Builds a registry from a text: "settings.json: " and the reader's message,
// "<id>: a binding needs a path or a set", or
// "surface <name>: unknown onViolation <value>" (code "invalid_settings").
// A binding naming a set the file does not hold governs nothing.
Result<SettingsRegistry> parse_settings_registry(std::string_view text);

// The process-wide registry of the embedded file, built on first use (safe
// when threads race) and never changed after. The embedded text is checked by
// the tests; should it ever fail to build, the failure goes to the internal-
// error observer as "the embedded settings.json is valid: ..." and the
// registry is empty, so no check finds anything.
const SettingsRegistry& load_settings_registry();

// The embedded text itself.
std::string_view embedded_settings_text();

// True when the registry holds the surface and its policy is `block`.
bool surface_blocks(const SettingsRegistry& registry, std::string_view surface);

// The value a binding governs within a write of `value` at the path split
// into `path_segments`, or nullptr when the binding does not govern it.
const Json* match_binding(const ResolvedBinding& binding, const std::vector<std::string_view>& path_segments,
                          const Json& value);
Json* match_binding(const ResolvedBinding& binding, const std::vector<std::string_view>& path_segments, Json& value);

}  // namespace kg::addin
