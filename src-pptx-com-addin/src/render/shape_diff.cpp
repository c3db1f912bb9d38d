#include "src-pptx-com-addin/src/render/shape_diff.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kg::addin {

namespace {

bool near_value(double a, double b) { return a == b || std::fabs(a - b) <= 0.001; }

bool same_prop(const ShapeProp& a, const ShapeProp& b) {
    if (a.kind != b.kind || a.ints != b.ints || a.text != b.text) return false;
    for (std::size_t i = 0; i < a.num.size(); ++i)
        if (!near_value(a.num[i], b.num[i])) return false;
    return true;
}

bool flips(const ShapeSpec& a, const ShapeSpec& b) {
    return a.kind == ShapeKind::Line && ((a.width < 0) != (b.width < 0) || (a.height < 0) != (b.height < 0));
}

// A freeform is not stretched to a new frame: its outline is drawn anew.
// (The host does not give a freeform's nodes back, so a new outline within
// the same frame is not seen.)
bool reshaped_freeform(const ShapeSpec& a, const ShapeSpec& b) {
    if (b.kind != ShapeKind::Freeform) return false;
    if (a.points && b.points && *a.points != *b.points) return true;
    return !near_value(a.left, b.left) || !near_value(a.top, b.top) || !near_value(a.width, b.width) ||
           !near_value(a.height, b.height);
}

}  // namespace

std::vector<ShapeProp> spec_prop_edits(const ShapeSpec& a, const ShapeSpec& b) {
    const std::vector<ShapeProp> from = shape_spec_props(a);
    std::vector<ShapeProp> to = shape_spec_props(b);
    std::vector<ShapeProp> out;
    for (const ShapeProp& p : to) {
        if (std::any_of(from.begin(), from.end(), [&](const ShapeProp& q) { return same_prop(p, q); })) continue;
        out.push_back(p);
    }
    // Values the new shape description leaves out but the old one set: turn them back.
    if (a.fill_present && !b.fill_present && b.kind == ShapeKind::TextBox) out.push_back(ShapeProp::fill(false, 0, 0));
    if (a.fill_present && a.fill_opacity < 0.995 && b.fill_present && !(b.fill_opacity < 0.995))
        out.push_back(ShapeProp::number(PropKind::Opacity, b.fill_opacity));
    if (a.corner_mode == 1 && b.corner_mode != 1 && b.kind == ShapeKind::TextBox && b.fill_present)
        out.push_back(ShapeProp::number(PropKind::LabelCorner, 0));
    if (a.line_present && a.dash_style != 1 && b.line_present && b.dash_style == 1)
        out.push_back(ShapeProp::integer(PropKind::Dash, 1));
    if (a.text && b.text) {
        if (a.text_rotation != 0 && b.text_rotation == 0) out.push_back(ShapeProp::number(PropKind::Rotation, 0));
        if (a.margins != std::array<double, 4>{} && b.margins == std::array<double, 4>{})
            out.push_back(ShapeProp::margins(b.margins));
        if (a.wrap && !b.wrap) out.push_back(ShapeProp::integer(PropKind::Wrap, 0));
    }
    return out;
}

ShapeDiff diff_chart_shapes(const std::vector<ShapeSpec>& records, const std::vector<ShapeSpec>& planned) {
    ShapeDiff diff;
    diff.record_count = records.size();
    std::unordered_map<std::string, std::size_t> by_id;
    std::vector<bool> used(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) by_id.emplace(records[i].element_id, i);
    std::unordered_map<std::string, bool> seen_planned_ids;
    for (const ShapeSpec& spec : planned) {
        auto it = by_id.find(spec.element_id);
        const bool first_of_id = seen_planned_ids.emplace(spec.element_id, true).second;
        if (first_of_id && it != by_id.end() && records[it->second].kind == spec.kind &&
            !flips(records[it->second], spec) && !reshaped_freeform(records[it->second], spec)) {
            used[it->second] = true;
            diff.wanted_order.push_back(it->second);
            std::vector<ShapeProp> props = spec_prop_edits(records[it->second], spec);
            if (!props.empty()) diff.edits.push_back({spec.element_id, std::move(props)});
        } else {
            diff.wanted_order.push_back(records.size() + diff.new_specs.size());
            diff.new_specs.push_back(spec);
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!used[i]) diff.deletes.push_back(i);
    return diff;
}

std::vector<std::size_t> wanted_item_order(const ShapeDiff& diff) {
    // Kept records take their places 0 … k − 1 after the deletions; new
    // shapes follow as k, k + 1, ….
    std::vector<std::size_t> place(diff.record_count, 0);
    std::size_t k = 0;
    for (std::size_t i = 0; i < diff.record_count; ++i) {
        if (std::binary_search(diff.deletes.begin(), diff.deletes.end(), i)) continue;
        place[i] = k++;
    }
    std::vector<std::size_t> out;
    out.reserve(diff.wanted_order.size());
    for (std::size_t key : diff.wanted_order)
        out.push_back(key < diff.record_count ? place[key] : k + (key - diff.record_count));
    return out;
}

std::vector<std::size_t> z_order_item_keys(const ShapeDiff& diff) {
    std::vector<std::size_t> keys = wanted_item_order(diff);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool shape_change_needed(const ShapeDiff& diff) {
    if (!diff.deletes.empty() || !diff.new_specs.empty()) return true;
    const std::vector<std::size_t> order = wanted_item_order(diff);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) return true;
    for (const PropEdit& e : diff.edits)
        for (const ShapeProp& p : e.props)
            if (is_frame_prop(p.kind)) return true;
    return false;
}

}  // namespace kg::addin
