/*
 * Moves shaded regions by arrow keys, names their bounds in words and lays out the strips and
 * grips of their edges. A key press is turned into category and value steps, each selected region
 * is shifted on a copy, and a copy that differs from the original becomes an update command.
 * Category bounds take one of two paths: over the list of snap choices when the axis has category
 * bands, or by a numeric delta when it has a scale. The numeric path borrows the value-axis mover
 * by converting the bounds there and back. Layout and document are only read; changes leave as
 * commands.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"

#include <algorithm>
#include <cmath>

#include "base/named_entries.h"
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"

namespace kg::addin::overlay {

namespace {

struct Steps {
    int category = 0, value = 0;
};

// Arrow keys by the direction the categories and values run on the slide.
Steps steps_for_key(std::uint32_t key, bool horizontal) {
    if (!horizontal) {
        switch (key) {
            case 37: return {-1, 0};
            case 38: return {0, 1};
            case 39: return {1, 0};
            default: return {0, -1};
        }
    }
    switch (key) {
        case 37: return {0, -1};
        case 38: return {-1, 0};
        case 39: return {0, 1};
        case 40: return {1, 0};
        default: return {0, 1};
    }
}

// Compares category positions and axis ends. Two numeric values give false even when equal, so a
// caller that wants those matched has to compare them itself.
bool same_anchor(const sr::RegionXEdge& bound, const sr::RegionXEdge& choice) {
    if (const auto* c = std::get_if<sr::CategoryEdge>(&bound)) {
        const auto* o = std::get_if<sr::CategoryEdge>(&choice);
        return o && *o == *c;
    }
    if (const auto* e = std::get_if<sr::EndEdge>(&bound)) {
        const auto* o = std::get_if<sr::EndEdge>(&choice);
        return o && o->at_end == e->at_end;
    }
    return false;
}

}  // namespace

// An exact match on any choice wins over nearness, and the first match wins among duplicates. The
// nearest-choice fallback needs bands to place the bound in pixels; without them an unmatched
// bound has no index.
std::optional<std::size_t> shaded_region_bound_index(const std::vector<sr::CategoryAnchor>& choices,
                                                     const sr::RegionXEdge& bound,
                                                     const std::optional<sr::CategoryBands>& bands) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (same_anchor(bound, choices[i].edge)) return i;
        const auto* v = std::get_if<sr::ValueEdge>(&bound);
        const auto* o = std::get_if<sr::ValueEdge>(&choices[i].edge);
        if (v && o && v->value == o->value) return i;  // NaN never matches
    }
    if (!bands) return std::nullopt;
    const auto pixel = sr::clamped_category_position(bound, *bands);
    if (!pixel) return std::nullopt;
    return sr::nearest_item_by_value(choices, *pixel);
}

namespace {

// The step size comes from the length of the axis and the sign from `steps`. With a step of 10,
// one key press down gives -2, or -10 for a large step.
double key_delta(double lo, double hi, int steps, bool large_step) {
    const double s = sr::region_value_step(hi - lo).step;
    return large_step ? s * steps : s * steps / 5;
}

// The empty level line is a placeholder that the mover leaves alone. It must not reach a stored
// region: `back_to_category_bound` recognises it and puts the original bound back.
sr::RegionYEdge as_value_bound(const sr::RegionXEdge& e) {
    if (const auto* v = std::get_if<sr::ValueEdge>(&e)) return *v;
    if (const auto* end = std::get_if<sr::EndEdge>(&e)) return *end;
    return sr::LevelLineEdge{};  // a category position: stays where it is
}

sr::RegionXEdge back_to_category_bound(const sr::RegionYEdge& moved, const sr::RegionXEdge& before) {
    if (const auto* v = std::get_if<sr::ValueEdge>(&moved)) return *v;
    if (const auto* end = std::get_if<sr::EndEdge>(&moved)) return *end;
    // Reached for the level-line placeholder, so a category bound comes through the round trip
    // unchanged.
    return before;
}

// Gives up to four handles, x edges before y edges. A region without a rectangle has none, and an
// edge without a coordinate is left out, so callers should identify a handle by its `edge` code
// and not by its index.
std::vector<EdgeHandle> edge_handles_on(const sr::ShadedRegionContext& context, const sr::ShadedRegion& region) {
    std::vector<EdgeHandle> out;
    const auto rect = sr::shaded_region_rect(context, region);
    if (!rect) return out;
    struct Edge {
        sr::RegionEdgeKind kind;
        // `flag` is 1 where the edge line stands upright on a chart that is not horizontal.
        std::uint8_t code, flag;
    };
    std::vector<Edge> edges;
    if (region.x) {
        edges.push_back({sr::RegionEdgeKind::XFrom, 0, 1});
        edges.push_back({sr::RegionEdgeKind::XTo, 1, 1});
    }
    if (region.y) {
        edges.push_back({sr::RegionEdgeKind::YFrom, 2, 0});
        edges.push_back({sr::RegionEdgeKind::YTo, 3, 0});
    }
    const double x0 = rect->x0, y0 = rect->y0, x1 = rect->x1, y1 = rect->y1;
    for (const Edge& e : edges) {
        const auto v = sr::shaded_region_edge_coordinate(context, region, e.kind);
        if (!v) continue;
        EdgeHandle h;
        h.edge = e.code;
        // A horizontal chart swaps the axes, so the flag is inverted: a category edge is upright
        // (1 ^ 0 = 1) on an ordinary chart and lies flat (1 ^ 1 = 0) on a horizontal one.
        h.vertical = static_cast<std::uint8_t>(e.flag ^ (context.horizontal ? 1 : 0));
        if (h.vertical) {
            // `m` is the middle of the edge and `l` half the grip length. An edge 100 px long gets
            // the full 24 px (l = 12); one of 20 px gets 16 px (l = 8), so the grip stays shorter
            // than its edge.
            const double m = (y0 + y1) / 2, l = std::fmin((y1 - y0) * 0.8, 24) / 2;
            h.band = {*v - 4, y0, *v + 4, y1};
            h.grip = {*v - 2, m - l, *v + 2, m + l};
        } else {
            const double m = (x0 + x1) / 2, l = std::fmin((x1 - x0) * 0.8, 24) / 2;
            h.band = {x0, *v - 4, x1, *v + 4};
            h.grip = {m - l, *v - 2, m + l, *v + 2};
        }
        out.push_back(h);
    }
    return out;
}

}  // namespace

// Each result must be paired with the bound it came from, since that bound is what a category
// position falls back to.
std::pair<sr::RegionXEdge, sr::RegionXEdge> shift_numeric_category_bounds(const sr::RegionXEdge& from,
                                                                          const sr::RegionXEdge& to, double delta,
                                                                          double lo, double hi) {
    auto [a, b] = sr::move_value_edges(as_value_bound(from), as_value_bound(to), delta, lo, hi);
    return {back_to_category_bound(a, from), back_to_category_bound(b, to)};
}

RegionNudge nudge_shaded_regions_command(const Json& document, const chart::ChartLayout& layout,
                                         const std::vector<std::string>& selected_ids, std::uint32_t key_code,
                                         bool large_step) {
    const auto listed = sr::shaded_regions_list(document);
    const auto regions = entries_named_in(listed, selected_ids);
    // No selected region and no movement are different answers: the first lets the key go on to
    // other handling, the second, returned below as `monostate`, uses it up with nothing to
    // change.
    if (regions.empty()) return NotHandled{};
    const Steps steps = steps_for_key(key_code, layout.context.model.horizontal);
    std::vector<EditCommand> commands;
    // Every command is built from the same unchanged document, not from the result of the one
    // before. Regions that cannot move drop out without stopping the others.
    for (const auto* entry : regions)
        if (auto c = shaded_region_nudge_command(document, layout, steps.category, steps.value, large_step,
                                                 entry->first, entry->second))
            commands.push_back(std::move(*c));
    if (commands.empty()) return std::monostate{};
    // A single command is returned as it is; only two or more are wrapped in a composite.
    if (commands.size() == 1) return std::move(commands.front());
    return make_composite_command(std::move(commands));
}

std::optional<EditCommand> shaded_region_nudge_command(const Json& document, const chart::ChartLayout& layout,
                                                       int category_steps, int value_steps, bool large_step,
                                                       const std::string& id, const sr::ShadedRegion& region) {
    const auto found = sr::shaded_region_context(layout);
    if (!found) return std::nullopt;
    const sr::ShadedRegionContext& ctx = *found;
    const Steps steps{category_steps, value_steps};
    // All changes go to the copy, so the comparison at the end can tell whether anything moved.
    sr::ShadedRegion copy = region;
    if (steps.category != 0 && copy.x) {
        // Bands take precedence over a numeric scale. `large_step` has no effect on this path; it
        // matters only where `key_delta` is used.
        if (ctx.category_bands) {
            const auto choices = sr::category_anchor_choices(*ctx.category_bands, ctx.category_labels);
            const auto i = shaded_region_bound_index(choices, copy.x->from, ctx.category_bands);
            const auto j = shaded_region_bound_index(choices, copy.x->to, ctx.category_bands);
            // Both bounds need a place among the choices and the move itself must succeed;
            // otherwise the region keeps both its category bounds, never just one moved.
            if (i && j)
                if (auto moved = sr::move_category_anchors(choices, *i, *j, 2.0 * steps.category)) {
                    copy.x->from = moved->first;
                    copy.x->to = moved->second;
                }
        } else if (ctx.x_scale) {
            const double lo = ctx.x_scale->lo(), hi = ctx.x_scale->hi();
            auto [from, to] = shift_numeric_category_bounds(copy.x->from, copy.x->to,
                                                            key_delta(lo, hi, steps.category, large_step), lo, hi);
            copy.x->from = from;
            copy.x->to = to;
        }
    }
    if (steps.value != 0 && copy.y) {
        // The value bounds move on the scale of the region's own axis. If the layout has no
        // mapping for it, they stay as they are.
        const auto& mapping = copy.y->range_axis == sr::RangeAxis::Secondary ? ctx.secondary : ctx.primary;
        if (mapping) {
            const double lo = mapping->lo(), hi = mapping->hi();
            auto [from, to] = sr::move_value_edges(copy.y->from, copy.y->to, key_delta(lo, hi, steps.value, large_step),
                                                   lo, hi);
            copy.y->from = from;
            copy.y->to = to;
        }
    }
    // One test covers every way of not moving: no scale, a bound already at the limit, or a region
    // without the axis in question. It keeps updates that change nothing out of the result.
    if (copy == region) return std::nullopt;
    return update_shaded_region_command(document, id, sr::shaded_region_to_json(copy));
}

std::vector<std::string> category_labels_in_range(const std::vector<double>& positions, std::size_t first_index,
                                                  const std::optional<std::pair<double, double>>& range,
                                                  const std::vector<std::string>& names) {
    std::vector<std::string> out;
    if (!range) return out;
    const auto [min, max] = *range;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const double p = positions[k];
        // Both limits are inclusive, and the negated test also drops a position that is not a
        // number. A range of 2 to 3 accepts positions from 1.5 to 3.5.
        if (!(p >= min - 0.5 && p <= max + 0.5)) continue;
        // `k` counts within `positions`, while names are numbered over all categories. With
        // `first_index` 4, the second position is index 5 and without a name reads "Category 6".
        const std::size_t i = first_index + k;
        // An unnamed category (no name, or an empty one) reads by its number.
        out.push_back(i < names.size() && !names[i].empty() ? names[i] : "Category " + std::to_string(i + 1));
    }
    return out;
}

std::string shaded_region_bound_label(const sr::RegionXEdge& bound,
                                      const std::optional<std::vector<sr::CategoryAnchor>>& choices) {
    // Values are handled before the choices are looked at, so they get a text with or without a
    // list.
    if (const auto* v = std::get_if<sr::ValueEdge>(&bound)) return sr::format_value_short(v->value);
    // The fixed axis-end texts are used only when there is no list. With a list, an axis end takes
    // its label from the matching choice and is empty if none matches.
    if (!choices) {
        if (const auto* e = std::get_if<sr::EndEdge>(&bound)) return e->at_end ? "Axis end" : "Axis start";
        return "";
    }
    for (const sr::CategoryAnchor& c : *choices)
        if (same_anchor(bound, c.edge)) return c.label;
    return "";
}

std::optional<std::size_t> shaded_region_bound_index(const std::vector<sr::CategoryAnchor>& choices,
                                                     const sr::RegionXEdge& bound, const chart::ChartLayout& layout) {
    const auto ctx = sr::shaded_region_context(layout);
    // A layout without a context still allows an exact match; only the nearest-choice fallback is
    // lost.
    return shaded_region_bound_index(choices, bound, ctx ? ctx->category_bands : std::nullopt);
}

std::string value_bound_label(const std::vector<LevelLineLabelItem>& items, const sr::RegionYEdge& bound,
                              std::uint8_t range_axis) {
    if (const auto* v = std::get_if<sr::ValueEdge>(&bound)) return sr::format_value_short(v->value);
    if (const auto* e = std::get_if<sr::EndEdge>(&bound)) return e->at_end ? "Axis end" : "Axis start";
    // Values and axis ends have returned by now. `std::get` throws for anything but a level line,
    // so a further kind of bound would need its own branch above.
    const auto& line = std::get<sr::LevelLineEdge>(bound);
    for (const LevelLineLabelItem& item : items)
        if (item.id == line.id && item.range_axis == range_axis)
            return item.label.empty() ? "Level line" : "Level line " + item.label;
    return "Level line";
}

std::vector<EdgeHandle> shaded_region_edge_handles(const chart::ChartLayout& layout, const sr::ShadedRegion& region) {
    const auto ctx = sr::shaded_region_context(layout);
    if (!ctx) return {};
    return edge_handles_on(*ctx, region);
}

// Suits callers that already hold a context, since the other overload derives one from the layout
// on every call.
std::vector<EdgeHandle> shaded_region_edge_handles(const sr::ShadedRegionContext& context,
                                                   const sr::ShadedRegion& region) {
    return edge_handles_on(context, region);
}

}  // namespace kg::addin::overlay
