/*
 * Turns hand-made label placements into pixel offsets, one result per label in input order, so a
 * caller can pair offsets with labels by index. The three list builders differ in how they form
 * the lookup key pair from a label; each then passes what the lookup found through offset_of to
 * apply_label_offset_ratios. A label with no key or no usable placement still gets an entry, an
 * empty one. Nothing is kept between calls.
 */
#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"

#include <cmath>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

std::optional<std::string> total_category_key(const DrawElement& label) {
    if (label.category) return index_key(*label.category);
    constexpr std::string_view kPrefix = "dataLabel-";
    constexpr std::string_view kSuffix = "-total";
    const std::string_view id = label.id;
    // 16 is the prefix's 10 characters plus the suffix's 6. Without this check "dataLabel-total",
    // where both share one hyphen, would pass and the length below would wrap around.
    // "dataLabel-3-total" gives "3".
    if (id.size() >= 16 && id.starts_with(kPrefix) && id.ends_with(kSuffix))
        return std::string(id.substr(kPrefix.size(), id.size() - kPrefix.size() - kSuffix.size()));
    return std::nullopt;
}

}  // namespace

LabelOffset apply_label_offset_ratios(const ManualPlacement& placement, double width, double height) {
    auto scaled = [](std::optional<double> ratio, double size) -> std::optional<double> {
        if (!ratio) return std::nullopt;
        const double value = size * *ratio;
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    };
    const std::optional<double> x = scaled(placement.dx_ratio, width);
    const std::optional<double> y = scaled(placement.dy_ratio, height);
    // One usable ratio is enough to ignore the pixel pair: with width 400, dx_ratio 0.1 and no
    // dy_ratio, the result is (40, 0) even if dx and dy are set.
    if (x || y) return std::pair{x.value_or(0), y.value_or(0)};
    const std::optional<double>& dx = placement.dx;
    const std::optional<double>& dy = placement.dy;
    if (dx && dy && std::isfinite(*dx) && std::isfinite(*dy)) return std::pair{*dx, *dy};
    return std::nullopt;
}

namespace {

LabelOffset offset_of(const ManualPlacement* placement, double width, double height) {
    return placement ? apply_label_offset_ratios(*placement, width, height) : std::nullopt;
}

}  // namespace

std::vector<LabelOffset> total_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& segments,
                                             double width, double height) {
    std::vector<LabelOffset> offsets;
    for (const DrawElement& label : labels) {
        const std::optional<std::string> category = total_category_key(label);
        const ManualPlacement* placement = nullptr;
        // The category comes first in this key, whereas series_label_offsets puts the series
        // first; swapping them would look up another label's placement.
        if (category) placement = segments.find(*category, label.series ? index_key(*label.series) : "total");
        offsets.push_back(offset_of(placement, width, height));
    }
    return offsets;
}

std::vector<LabelOffset> series_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& points,
                                              double width, double height) {
    std::vector<LabelOffset> offsets;
    for (const DrawElement& label : labels) {
        if (!label.series || !label.category) {
            // The empty entry keeps later offsets aligned with their labels.
            offsets.emplace_back();
            continue;
        }
        offsets.push_back(offset_of(points.find(index_key(*label.series), index_key(*label.category)), width, height));
    }
    return offsets;
}

std::vector<LabelOffset> category_label_offsets(std::span<const DrawElement> labels, const ManualPlacements& totals,
                                                double width, double height) {
    std::vector<LabelOffset> offsets;
    for (const DrawElement& label : labels) {
        if (!label.category) {
            offsets.emplace_back();
            continue;
        }
        const std::string row = label.series ? index_key(*label.series) : std::string();
        offsets.push_back(offset_of(totals.find(index_key(*label.category), row), width, height));
    }
    return offsets;
}

}  // namespace kg::chart
