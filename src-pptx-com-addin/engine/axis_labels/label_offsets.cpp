#include "engine/axis_labels/label_offsets.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/json/json_read.h"

namespace kg::engine {
namespace {

std::optional<std::string> total_category_key(const DrawElement& label) {
    if (label.category) return index_key(*label.category);
    constexpr std::string_view kPrefix = "dataLabel-";
    constexpr std::string_view kSuffix = "-total";
    const std::string_view id = label.id;
    if (id.size() >= 16 && id.starts_with(kPrefix) && id.ends_with(kSuffix))
        return std::string(id.substr(kPrefix.size(), id.size() - kPrefix.size() - kSuffix.size()));
    return std::nullopt;
}

}  // namespace

LabelOffset apply_label_offset_ratios(const Json& placement, double width, double height) {
    auto scaled = [&](const char* key, double size) -> std::optional<double> {
        const std::optional<double> ratio = json_number(json_member(placement, key));
        if (!ratio) return std::nullopt;
        const double value = size * *ratio;
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    };
    const std::optional<double> x = scaled("dxRatio", width);
    const std::optional<double> y = scaled("dyRatio", height);
    if (x || y) return std::pair{x.value_or(0), y.value_or(0)};
    const std::optional<double> dx = json_number(json_member(placement, "dx"));
    const std::optional<double> dy = json_number(json_member(placement, "dy"));
    if (dx && dy && std::isfinite(*dx) && std::isfinite(*dy)) return std::pair{*dx, *dy};
    return std::nullopt;
}

std::vector<LabelOffset> total_label_offsets(std::span<const DrawElement> labels, const Json& document, double width,
                                             double height) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    const bool by_chart_type = type == "mekko" || type == "barMekko" || type == "waterfall";
    std::vector<LabelOffset> offsets;
    for (const DrawElement& label : labels) {
        const std::optional<std::string> category = total_category_key(label);
        const Json* entry = nullptr;
        if (category && by_chart_type) {
            const std::string series = label.series ? index_key(*label.series) : "total";
            entry = &json_path(document, {*type, "overrides", *category, series});
        } else if (category && label.series) {
            const Json& series = json_element(json_path(document, {"bar", "series"}), *label.series);
            entry = &json_path(series, {"overrides", *category});
        }
        offsets.push_back(entry ? apply_label_offset_ratios(json_path(*entry, {"dataLabel", "manualPlacement"}), width,
                                                            height)
                                : std::nullopt);
    }
    return offsets;
}

std::vector<LabelOffset> series_label_offsets(std::span<const DrawElement> labels, const Json& overrides,
                                              double width, double height) {
    std::vector<LabelOffset> offsets;
    for (const DrawElement& label : labels) {
        if (!label.series || !label.category) {
            offsets.emplace_back();
            continue;
        }
        const Json& placement =
            json_path(overrides, {index_key(*label.series), index_key(*label.category), "manualPlacement"});
        offsets.push_back(apply_label_offset_ratios(placement, width, height));
    }
    return offsets;
}

std::vector<LabelOffset> category_label_offsets(std::span<const DrawElement> labels, const Json& document,
                                                double width, double height) {
    std::vector<LabelOffset> offsets;
    const Json& overrides = json_path(document, {"annotations", "totals", "overrides"});
    for (const DrawElement& label : labels) {
        if (!label.category) {
            offsets.emplace_back();
            continue;
        }
        const Json* entry = &json_member(overrides, index_key(*label.category));
        if (label.series) entry = &json_member(*entry, index_key(*label.series));
        offsets.push_back(apply_label_offset_ratios(json_member(*entry, "manualPlacement"), width, height));
    }
    return offsets;
}

}  // namespace kg::engine
