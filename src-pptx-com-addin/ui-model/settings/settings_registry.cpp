/*
 * Turns the settings text into a registry that can be searched, and answers lookups against it.
 * Parsing expands each binding into path segments tied to a setting by index, then converts
 * surface texts into policies; the first problem found ends the build with an error. The embedded
 * text goes through the same parser once, and its result is shared by later callers. Matching
 * walks a binding's segments in two stages: first against the write path, then down into the
 * written value.
 */
#include "src-pptx-com-addin/ui-model/settings/settings_registry.h"

#include <utility>

#include <algorithm>

#include "embedded/ui_model_data.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin {

namespace {

// Copies each segment into its own string, because callers may pass a temporary such as the joined
// path and suffix, which is gone once the binding is stored.
std::vector<std::string> split_segments(std::string_view path) {
    std::vector<std::string> out;
    for (std::string_view s : chart::split_document_path(path)) out.emplace_back(s);
    return out;
}

}  // namespace

Result<SettingsRegistry> parse_settings_registry(std::string_view text) {
    auto file = read_settings_file(text);
    if (!file) return Error{"invalid_settings", "settings.json: " + file.error().message};
    SettingsRegistry registry;
    registry.version = file->version;
    for (std::size_t index = 0; index < file->settings.size(); ++index) {
        const SettingDef& setting = file->settings[index];
        for (const RawBinding& raw : setting.bindings) {
            const BindingShape shape = raw.shape.value_or(BindingShape::Value);
            // A set wins when a binding gives both a set and a path. It yields one resolved
            // binding per path of the set: paths "a.b" and "d" with suffix "c" become a, b, c and
            // d, c, sharing one setting index and shape.
            if (raw.set) {
                auto set = std::find_if(file->binding_sets.begin(), file->binding_sets.end(),
                                        [&](const auto& entry) { return entry.first == *raw.set; });
                if (set == file->binding_sets.end()) continue;
                for (const std::string& path : set->second)
                    registry.bindings.push_back({split_segments(path + "." + raw.suffix.value_or("")), index, shape});
            } else if (raw.path) {
                registry.bindings.push_back({split_segments(*raw.path), index, shape});
            } else {
                return Error{"invalid_settings", setting.id + ": a binding needs a path or a set"};
            }
        }
    }
    auto surfaces = file->surfaces;
    // Stable, so surfaces of the same name keep their file order and surface_blocks answers from
    // the earliest. Unknown policies are thus reported in name order, not file order.
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, policy] : surfaces) {
        ViolationPolicy p;
        if (policy == "block") p = ViolationPolicy::Block;
        else if (policy == "adjust") p = ViolationPolicy::Adjust;
        else if (policy == "repair") p = ViolationPolicy::Repair;
        else return Error{"invalid_settings", "surface " + name + ": unknown onViolation " + policy};
        registry.surfaces.emplace_back(name, p);
    }
    // Moved only after the loops, which still read the settings. Bindings hold indexes, so the
    // move leaves them valid; reordering or removing settings later would not.
    registry.settings = std::move(file->settings);
    return registry;
}

std::string_view embedded_settings_text() { return kg::embedded::ui_model_data("data/settings.json").value_or(""); }

const SettingsRegistry& load_settings_registry() {
    static const SettingsRegistry registry = [] {
        auto built = parse_settings_registry(embedded_settings_text());
        if (built) return std::move(*built);
        (void)internal_error("the embedded settings.json is valid: " + built.error().message, __FILE__, __LINE__);
        return SettingsRegistry{};
    }();
    return registry;
}

bool surface_blocks(const SettingsRegistry& registry, std::string_view surface) {
    for (const auto& [name, policy] : registry.surfaces)
        if (name == surface) return policy == ViolationPolicy::Block;
    return false;
}

const Json* match_binding(const ResolvedBinding& binding, const std::vector<std::string_view>& path_segments,
                          const Json& value) {
    const std::size_t n = binding.segments.size();
    const std::size_t m = path_segments.size();
    // A write that goes deeper than the binding is not governed by it. A shorter one may be:
    // binding a.*.c against a write at a.0 of {"c": 5} matches two segments, then finds c in the
    // value and returns the 5. With equal lengths the whole value is returned.
    if (m > n) return nullptr;
    for (std::size_t i = 0; i < m; ++i)
        if (binding.segments[i] != "*" && binding.segments[i] != path_segments[i]) return nullptr;
    // The rest of the binding is followed into the written value; a "*" there
    // is looked up literally.
    const Json* node = &value;
    for (std::size_t i = m; i < n; ++i) {
        const std::string& segment = binding.segments[i];
        if (node->is_object()) {
            auto it = node->find(segment);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            // Inside an array the segment has to parse as an index below the array's size;
            // otherwise there is no match.
            auto index = chart::parse_path_index(segment);
            if (!index || *index >= node->size()) return nullptr;
            node = &(*node)[*index];
        } else {
            return nullptr;
        }
    }
    return node;
}

Json* match_binding(const ResolvedBinding& binding, const std::vector<std::string_view>& path_segments, Json& value) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is sound because the caller passed a mutable value and the result points
    // into it.
    return const_cast<Json*>(match_binding(binding, path_segments, std::as_const(value)));
}

}  // namespace kg::addin
