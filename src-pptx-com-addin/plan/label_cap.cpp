/*
 * Turns the engine's choice of kept data labels into ids to hide and into (kept, total) counts.
 * For a plan, control runs from the text-box ids through their parsed keys and the engine's mask
 * to a set of hidden ids, which is then pruned from the plan. Separately, a drawing's own elements
 * are tallied, so that a cap the engine already made can be reported in the same form. No state is
 * kept between calls.
 */
#include "src-pptx-com-addin/plan/label_cap.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/placement/label_cap.h"
#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

namespace {

bool is_data_label_id(std::string_view id) { return id.size() >= 10 && id.starts_with("dataLabel-"); }

}  // namespace

DataLabelTally data_label_tally(const chart::ChartDrawing& drawing) {
    DataLabelTally tally;
    for (const chart::DrawElement& e : drawing.elements)
        if (is_data_label_id(e.id)) {
            ++tally.total;
            tally.over_cap += e.over_cap;
        }
    return tally;
}

std::optional<std::pair<std::size_t, std::size_t>> engine_label_cap_counts(const chart::ChartDrawing& drawing) {
    const DataLabelTally tally = data_label_tally(drawing);
    // Both tests must hold: 260 listed labels with 70 over the cap give (190, 260), while 260 with
    // none over the cap give no counts.
    if (tally.total > chart::kLabelCap && tally.over_cap > 0)
        return std::make_pair(tally.total - tally.over_cap, tally.total);
    return std::nullopt;
}

std::pair<std::size_t, std::size_t> counts_after_cap(std::size_t listed, std::size_t capped_kept,
                                                     std::size_t capped_total) {
    // The clamp keeps the unsigned subtraction from wrapping; since dropped is at most
    // capped_total and so at most total, the later subtraction cannot wrap either. With 250 listed
    // and 180 of 230 kept, 50 are dropped and the result is (200, 250).
    const std::size_t dropped = capped_total - std::min(capped_kept, capped_total);
    const std::size_t total = std::max(listed, capped_total);
    return std::make_pair(total - dropped, total);
}

std::vector<DataLabelReading> data_label_readings(const std::vector<std::string_view>& ids) {
    std::vector<DataLabelReading> out;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (const std::optional<chart::DataLabelKey> key = chart::parse_data_label_id(ids[i]))
            out.push_back(DataLabelReading{i, std::string(ids[i]), *key});
    return out;
}

void add_data_label_companions(std::unordered_set<std::string>& set, const std::vector<std::string>* leading,
                               const std::vector<std::string>& label_ids, const std::vector<bool>& flags,
                               const std::vector<std::string>* trailing) {
    constexpr std::size_t kLabelPrefix = std::string_view("dataLabel-").size();
    if (leading) set.insert(leading->begin(), leading->end());
    const std::size_t n = std::min(label_ids.size(), flags.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (flags[i]) continue;
        // The length test matters because substr throws when it starts past the end.
        // "dataLabel-2-5" leaves "2-5", which names "dataLabelBackground-2-5" and "leadline-2-5".
        const std::string rest = label_ids[i].size() > kLabelPrefix ? label_ids[i].substr(kLabelPrefix) : std::string();
        set.insert("dataLabel-" + rest);
        set.insert("dataLabelBackground-" + rest);
        set.insert("leadline-" + rest);
    }
    if (trailing) set.insert(trailing->begin(), trailing->end());
}

// The views point into the records' own ids, so they hold only while the plan is unchanged.
std::vector<std::string_view> names_of_kind_3(const RenderPlan& records) {
    std::vector<std::string_view> out;
    for (const ShapeSpec& r : records)
        if (r.kind == ShapeKind::TextBox) out.push_back(r.id);
    return out;
}

std::optional<LabelCapOutcome> label_cap_of_ids(const std::vector<std::string_view>& ids) {
    const std::vector<DataLabelReading> labels = data_label_readings(ids);
    std::vector<chart::DataLabelKey> keys;
    std::vector<std::string> label_ids;
    keys.reserve(labels.size());
    label_ids.reserve(labels.size());
    // Keys and ids are filled in step, so that flag i of the mask speaks of entry i in both.
    for (const DataLabelReading& label : labels) {
        keys.push_back(label.key);
        label_ids.push_back(label.id);
    }
    const std::optional<std::vector<bool>> mask = chart::label_cap_select(keys);
    if (!mask) return std::nullopt;
    LabelCapOutcome out;
    out.total = labels.size();
    out.kept = static_cast<std::size_t>(std::count(mask->begin(), mask->end(), true));
    // Each dropped label hides with its background and lead line.
    add_data_label_companions(out.hidden, nullptr, label_ids, *mask, nullptr);
    return out;
}

std::optional<std::pair<std::size_t, std::size_t>> cap_plan_labels(RenderPlan& plan) {
    std::optional<LabelCapOutcome> outcome = label_cap_of_ids(names_of_kind_3(plan));
    if (!outcome) return std::nullopt;
    // The hidden set owns copies of the ids, so erasing plan entries does not disturb it.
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
