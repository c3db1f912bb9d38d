#include "engine/level_lines/level_line_entries.h"

#include <cmath>

#include "base/numbers.h"
#include "engine/json/json_read.h"

namespace kg::engine {

std::vector<LevelLineEntry> level_line_entries(const Json& level_lines) {
    std::vector<LevelLineEntry> out;
    if (!level_lines.is_object()) return out;
    for (auto it = level_lines.begin(); it != level_lines.end(); ++it) {
        const auto value = json_number(json_member(it.value(), "value"));
        if (value && std::isfinite(*value)) out.emplace_back(it.key(), &it.value());
    }
    return out;
}

double clamped_level_line_value(const Json& entry, double a, double b) {
    const double value = json_number(json_member(entry, "value")).value_or(0);
    const double lower = nan_min(a, b);
    const double upper = nan_max(a, b);
    return nan_min(nan_max(value, lower), upper);
}

std::vector<LevelLineAnchor> collect_level_line_anchors(const std::vector<LevelLineEntry>& entries,
                                                        const Json& document) {
    std::vector<LevelLineAnchor> out;
    out.reserve(entries.size());
    const Json& axes = json_member(document, "axes");
    for (const auto& [key, entry] : entries) {
        LevelLineAnchor anchor;
        anchor.key = std::string(key);
        anchor.label = std::string(json_text(json_member(*entry, "label")).value_or(""));
        anchor.value = json_number(json_member(*entry, "value")).value_or(0);
        const std::string_view side = json_text(json_member(*entry, "axisPosition")).value_or("left");
        const auto id = json_text(json_member(json_member(axes, side), "id"));
        anchor.on_secondary = id && *id == "secondaryRange";
        out.push_back(std::move(anchor));
    }
    return out;
}

}  // namespace kg::engine
