#include "src-pptx-com-addin/engine/model/label_placement_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// `<overrides>.<first>.<second>.manualPlacement` (after `inner`, when given).
void read_nested(ManualPlacements& out, const Json& overrides, std::initializer_list<std::string_view> inner) {
    if (!overrides.is_object()) return;
    for (const auto& [first, entry] : overrides.items()) {
        if (!entry.is_object()) continue;
        for (const auto& [second, own] : entry.items())
            out.add(first, second, json_member(json_path(own, inner), "manualPlacement"));
    }
}

}  // namespace

ManualPlacement read_manual_placement(const Json& placement) {
    ManualPlacement p;
    p.dx_ratio = json_number(json_member(placement, "dxRatio"));
    p.dy_ratio = json_number(json_member(placement, "dyRatio"));
    p.dx = json_number(json_member(placement, "dx"));
    p.dy = json_number(json_member(placement, "dy"));
    return p;
}

void ManualPlacements::add(std::string first, std::string second, const Json& placement) {
    if (!placement.is_object()) return;
    placements_.insert_or_assign(std::pair{std::move(first), std::move(second)}, read_manual_placement(placement));
}

const ManualPlacement* ManualPlacements::find(std::string_view first, std::string_view second) const {
    const auto it = placements_.find(KeyView{first, second});
    return it == placements_.end() ? nullptr : &it->second;
}

LabelPlacementOptions read_label_placement_options(const Json& document) {
    LabelPlacementOptions o;
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    if (type == "mekko" || type == "barMekko" || type == "waterfall") {
        read_nested(o.segments, json_path(document, {*type, "overrides"}), {"dataLabel"});
    } else if (const Json& series = json_path(document, {"bar", "series"}); series.is_array()) {
        for (std::size_t s = 0; s < series.size(); ++s) {
            const Json& overrides = json_member(series[s], "overrides");
            if (!overrides.is_object()) continue;
            for (const auto& [category, entry] : overrides.items())
                o.segments.add(category, index_key(s), json_path(entry, {"dataLabel", "manualPlacement"}));
        }
    }
    if (const Json& totals = json_path(document, {"annotations", "totals", "overrides"}); totals.is_object())
        for (const auto& [category, entry] : totals.items()) {
            o.totals.add(category, "", json_member(entry, "manualPlacement"));
            if (entry.is_object())
                for (const auto& [row, own] : entry.items())
                    // "" stands for the category's own placement.
                    if (!row.empty()) o.totals.add(category, row, json_member(own, "manualPlacement"));
        }
    read_nested(o.line_points, json_path(document, {"line", "dataLabels", "overrides"}), {});
    read_nested(o.area_points, json_path(document, {"area", "dataLabels", "overrides"}), {});
    return o;
}

}  // namespace kg::chart
