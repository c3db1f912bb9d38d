#include "src-pptx-com-addin/plan/label_cap.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/placement/label_cap.h"
#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

namespace {

bool is_data_label_id(std::string_view id) { return id.size() >= 10 && id.starts_with("dataLabel-"); }

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> engine_label_cap_counts(const chart::ChartDrawing& drawing) {
    std::size_t total = 0, kept = 0;
    for (const chart::DrawElement& e : drawing.elements)
        if (is_data_label_id(e.id)) {
            ++total;
            kept += e.visible != 0;
        }
    if (total > chart::kLabelCap && kept < total) return std::make_pair(kept, total);
    return std::nullopt;
}

std::optional<LabelCapOutcome> label_cap_of_ids(const std::vector<std::string_view>& ids) {
    std::vector<chart::DataLabelKey> keys;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (const auto key = chart::parse_data_label_id(ids[i])) {
            keys.push_back(*key);
            positions.push_back(i);
        }
    const std::optional<std::vector<bool>> mask = chart::label_cap_select(keys);
    if (!mask) return std::nullopt;
    std::vector<bool> keep(ids.size(), true);
    for (std::size_t k = 0; k < positions.size(); ++k) keep[positions[k]] = (*mask)[k];
    LabelCapOutcome out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (is_data_label_id(ids[i])) {
            ++out.total;
            out.kept += keep[i];
        }
        if (keep[i]) continue;
        const std::string key(ids[i].substr(std::min<std::size_t>(10, ids[i].size())));
        out.hidden.insert("dataLabel-" + key);
        out.hidden.insert("dataLabelBackground-" + key);
        out.hidden.insert("leadline-" + key);
    }
    return out;
}

std::optional<std::pair<std::size_t, std::size_t>> cap_plan_labels(RenderPlan& plan) {
    std::vector<std::string_view> ids;
    for (const ShapeSpec& s : plan)
        if (s.kind == ShapeKind::TextBox) ids.push_back(s.id);
    std::optional<LabelCapOutcome> outcome = label_cap_of_ids(ids);
    if (!outcome) return std::nullopt;
    remove_plan_entries_in_set(plan, outcome->hidden);
    return std::make_pair(outcome->kept, outcome->total);
}

bool id_hidden_by_cap(const std::unordered_set<std::string>& hidden, std::string_view id) {
    return hidden.contains(std::string(base_element_id(id)));
}

std::string label_cap_notice(std::size_t kept, std::size_t total) {
    return "Showing " + std::to_string(kept) + " of " + std::to_string(total) +
           " data labels: too many to draw them all";
}

}  // namespace kg::addin::plan
