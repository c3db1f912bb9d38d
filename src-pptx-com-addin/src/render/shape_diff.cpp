/*
 * Turns the difference between a chart group's shapes as read back and the planned shapes into
 * deletions, property writes, new shape descriptions and a stacking order. The plan library does
 * the comparing; the code here prepares its input, translates each change it reports into a
 * ShapeProp, and sorts the planned shapes into reused and new ones. The resulting ShapeDiff then
 * feeds the order functions, which renumber its record indices to the places left after the
 * deletions. It works on values alone and writes to no shape.
 */
#include "src-pptx-com-addin/src/render/shape_diff.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "src-pptx-com-addin/plan/plan_diff.h"
#include "src-pptx-com-addin/plan/shape_order.h"

namespace kg::addin {

namespace {

// One change gives one write. Which of the change's fields count depends on its tag, so a new tag
// needs a case that picks the payload its PropKind expects.
ShapeProp shape_diff_prop(const plan::ShapeChange& c) {
    using Tag = plan::ShapeChangeTag;
    const auto rgb = [](const plan::ShapeColor& k) { return static_cast<std::int32_t>(k.rgb); };
    const auto theme = [](const plan::ShapeColor& k) { return static_cast<std::int32_t>(k.theme); };
    switch (c.tag) {
        case Tag::Left: return ShapeProp::number(PropKind::Left, c.number);
        case Tag::Top: return ShapeProp::number(PropKind::Top, c.number);
        case Tag::Width: return ShapeProp::number(PropKind::Width, c.number);
        case Tag::Height: return ShapeProp::number(PropKind::Height, c.number);
        case Tag::Fill: {
            ShapeProp p = ShapeProp::fill(c.present, rgb(c.color), theme(c.color));
            // ShapeProp::fill leaves the fourth integer 0, so the solid flag is added afterwards,
            // and only for a fill that is present.
            p.ints[3] = c.present && c.index == 1 ? 1 : 0;  // a gradient made solid
            return p;
        }
        case Tag::Opacity: return ShapeProp::number(PropKind::Opacity, c.number);
        case Tag::TextBoxRounding: return ShapeProp::number(PropKind::LabelCorner, c.number);
        case Tag::Gradient: return ShapeProp::gradient(rgb(c.color), theme(c.color), rgb(c.color2), theme(c.color2));
        case Tag::Line: return ShapeProp::line(c.present, rgb(c.color), theme(c.color), c.number);
        case Tag::Text: return ShapeProp::with_text(PropKind::Text, c.text);
        case Tag::Font: return ShapeProp::with_text(PropKind::Font, c.text);
        case Tag::FontSize: return ShapeProp::number(PropKind::Size, c.number);
        case Tag::Bold: return ShapeProp::integer(PropKind::Bold, c.present);
        case Tag::Italic: return ShapeProp::integer(PropKind::Italic, c.present);
        case Tag::Underline: return ShapeProp::integer(PropKind::Underline, c.present);
        case Tag::TextColor: return ShapeProp::font_colour(rgb(c.color), theme(c.color));
        case Tag::Align: return ShapeProp::integer(PropKind::Align, static_cast<std::int32_t>(c.index));
        case Tag::WordWrap: return ShapeProp::integer(PropKind::Wrap, c.present);
        case Tag::SideRounding: return ShapeProp::round(c.number, c.number2);
        case Tag::CornerRounding: return ShapeProp::number(PropKind::Corner, c.number);
        case Tag::Dash: return ShapeProp::integer(PropKind::Dash, static_cast<std::int32_t>(c.index));
        case Tag::Rotation: return ShapeProp::number(PropKind::Rotation, c.number);
        // A Margins change carries one number for all four sides, while a Margin change names its
        // side in the index.
        case Tag::Margins: return ShapeProp::margins({c.number, c.number, c.number, c.number});
        case Tag::Margin: return ShapeProp::margin(static_cast<std::int32_t>(c.index), c.number);
        case Tag::TextFrame: return ShapeProp::frame();
        case Tag::Rename: return ShapeProp::with_text(PropKind::Key, c.text);
    }
    return ShapeProp::frame();
}

// Keeps the plan's order and count; ranking the writes into phases is left to prop_phase.
std::vector<ShapeProp> shape_diff_props(const std::vector<plan::ShapeChange>& changes) {
    std::vector<ShapeProp> out;
    out.reserve(changes.size());
    for (const plan::ShapeChange& c : changes) out.push_back(shape_diff_prop(c));
    return out;
}

}  // namespace

// Both descriptions go to the plan as they are, without the hidden fill step that
// diff_chart_shapes puts first.
std::vector<ShapeProp> spec_prop_edits(const ShapeSpec& a, const ShapeSpec& b) {
    return shape_diff_props(plan::shape_changes(a, b));
}

namespace {

// A shape read back with a gradient in the planned gradient's colours shows
// the planned look whatever solid colour lies beneath it, which the host
// does not give back: it takes the planned solid colour, so that an
// unchanged gradient writes nothing.
std::vector<ShapeSpec> shape_diff_hidden_fills(const std::vector<ShapeSpec>& records,
                                               const std::vector<ShapeSpec>& planned) {
    std::unordered_map<std::string_view, const ShapeSpec*> by_id;
    // When two planned gradients share a base id, emplace keeps the first. The map holds pointers
    // into the planned list, which must stay unchanged while they are in use.
    for (const ShapeSpec& p : planned)
        if (p.gradient_present) by_id.emplace(plan::base_element_id(p.id), &p);
    std::vector<ShapeSpec> out = records;
    if (by_id.empty()) return out;
    for (ShapeSpec& r : out) {
        if (!r.gradient_present || !r.fill_present) continue;
        const auto it = by_id.find(plan::base_element_id(r.id));
        if (it == by_id.end()) continue;
        const ShapeSpec& p = *it->second;
        // Both gradient ends must agree. Otherwise the colour read back stays, and the comparison
        // sees the record as it was read.
        if (!p.fill_present || r.gradient_from != p.gradient_from || r.gradient_to != p.gradient_to) continue;
        // Only the copy changes, and in it only the solid colour; the caller's records are
        // untouched.
        r.fill_color = p.fill_color;
    }
    return out;
}

}  // namespace

// With records A, B, C and planned A', C', D, a plan order of 0, 2, 3 and deletion of 1 give D as
// the only new description and A', B, C' as the kept ones. The plan's order must hold one key per
// planned shape.
ShapeDiff diff_chart_shapes(const std::vector<ShapeSpec>& records, const std::vector<ShapeSpec>& planned) {
    const plan::PlanDiff d =
        plan::diff_render_plans(shape_diff_hidden_fills(records, planned), planned);
    ShapeDiff diff;
    diff.record_count = records.size();
    diff.deletes = d.deletes;
    diff.wanted_order = d.order;
    diff.changes_layout = plan::diff_changes_layout(d);
    // Starts from the records as read, not from the copy with replaced fills, so a deleted record
    // keeps its own description. The loop below overwrites the reused ones.
    diff.kept_specs = records;
    for (std::size_t k = 0; k < planned.size(); ++k) {
        // A key at or past the record count marks a shape with no record to reuse. Such shapes are
        // collected in drawing order, which their keys count on.
        if (d.order[k] >= records.size()) diff.new_specs.push_back(planned[k]);
        else diff.kept_specs[d.order[k]] = planned[k];
    }
    diff.edits.reserve(d.updates.size());
    for (const plan::ShapeUpdate& u : d.updates) diff.edits.push_back({u.id, shape_diff_props(u.changes)});
    return diff;
}

std::vector<std::size_t> wanted_item_order(const ShapeDiff& diff) {
    // Kept records take their places 0 … k − 1 after the deletions; new
    // shapes follow as k, k + 1, ….
    std::vector<std::size_t> place(diff.record_count, 0);
    std::size_t k = 0;
    for (std::size_t i = 0; i < diff.record_count; ++i) {
        // The binary search needs the deletions in ascending order. A deleted record's place stays
        // 0, so its index must not occur in the wanted order, where it would pass for the first
        // kept shape.
        if (std::binary_search(diff.deletes.begin(), diff.deletes.end(), i)) continue;
        place[i] = k++;
    }
    std::vector<std::size_t> out;
    out.reserve(diff.wanted_order.size());
    // With four records, record 1 deleted and a wanted order of 3, 0, 4, 2, the kept records 0, 2,
    // 3 take places 0, 1, 2 and k ends at 3. The new shape's key 4 becomes 3 + (4 - 4) = 3, and
    // the result is 2, 0, 3, 1.
    for (std::size_t key : diff.wanted_order)
        out.push_back(key < diff.record_count ? place[key] : k + (key - diff.record_count));
    return out;
}

// Sorting the same keys gives the order before any move: kept shapes first, then the new ones. For
// the keys 2, 0, 3, 1 that is 0, 1, 2, 3.
std::vector<std::size_t> z_order_item_keys(const ShapeDiff& diff) {
    std::vector<std::size_t> keys = wanted_item_order(diff);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Edits alone do not make this true: a diff that only recolours a shape still has writes in its
// edits.
bool shape_change_needed(const ShapeDiff& diff) { return diff.changes_layout; }

}  // namespace kg::addin
