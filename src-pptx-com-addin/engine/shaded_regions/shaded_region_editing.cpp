/*
 * Turns pointer positions and drag distances into region edges: it snaps a dragged edge, creates a
 * region at a click and shifts existing edge pairs. snap_region_edge picks the nearest anchor on a
 * category axis and goes through snap_on_mapping on a value axis. Rounding of values rests on
 * region_value_step, so dragged, created and moved edges share one grid for a given domain. Inputs
 * are read only and results are returned as new edges, which the caller has to store.
 */
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_editing.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/shaded_regions/region_edges.h"

namespace kg::chart::shaded_regions {
namespace {

// The reach of axis ends, level lines and data values. Category anchors have no such limit; the
// nearest one wins at any distance.
constexpr double kRegionSnapPx = 6;

double round_region_decimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Multiplying by the quantum leaves binary residue, which the second rounding removes: 3 * 0.1 is
// 0.30000000000000004 and becomes 0.3 at two decimals.
double round_region_quantum(double value, const RegionValueStep& step) {
    return round_region_decimals(std::round(value / step.quantum) * step.quantum, step.decimals);
}

// A category without a label is counted from one, so index 2 reads "Category 3".
std::string category_name(const std::vector<std::string>& labels, std::size_t i) {
    return i < labels.size() ? labels[i] : "Category " + std::to_string(i + 1);
}

// The snap of a value-axis edge before its pixel is known.
struct ValueSnapChoice {
    std::string label;
    RegionYEdge edge;
    SnapKind kind;
};

// The tests run in order of precedence: axis ends, level lines, data values, then the value grid.
// An earlier kind within reach wins even when a later one is nearer to the pointer.
ValueSnapChoice snap_on_mapping(const ShadedRegionContext& context, const AxisPixelMapping& mapping,
                                const std::vector<double>& candidates, std::optional<bool> level_lines_on_secondary,
                                double pointer) {
    const double lo = mapping.lo(), hi = mapping.hi();
    const double end_px = mapping.pixel_of(hi), start_px = mapping.pixel_of(lo);
    const double direction = end_px - start_px;
    // Multiplying by direction makes the test hold whichever way the axis points. With start 300
    // and end 100, direction is -200; a pointer at 90 gives -10 * -200 > 0 and so lies past the
    // end.
    if (std::fabs(pointer - end_px) <= kRegionSnapPx || (pointer - end_px) * direction > 0) {
        return {"Axis end", EndEdge{true}, SnapKind::AxisEnd};
    }
    if (std::fabs(pointer - start_px) <= kRegionSnapPx || (pointer - start_px) * direction < 0) {
        return {"Axis start", EndEdge{false}, SnapKind::AxisEnd};
    }
    // Empty for the scatter x axis, which has no level lines; otherwise it tells which axis the
    // lines must belong to.
    if (level_lines_on_secondary) {
        const LevelLineAnchor* best = nullptr;
        double best_distance = kRegionSnapPx;
        for (const LevelLineAnchor& line : context.level_lines) {
            if (line.on_secondary != *level_lines_on_secondary) continue;
            const double distance = std::fabs(mapping.pixel_of(std::fmin(std::fmax(line.value, lo), hi)) - pointer);
            // The first test lets in a line exactly 6 px away, and the second keeps the earlier of
            // two equally near lines.
            if (distance <= best_distance && (best == nullptr || distance < best_distance)) {
                best = &line;
                best_distance = distance;
            }
        }
        if (best != nullptr) {
            return {best->label.empty() ? "Level line" : "Level line " + best->label, LevelLineEdge{best->key},
                    SnapKind::LevelLine};
        }
    }
    const double* nearest = nullptr;
    double nearest_distance = kRegionSnapPx;
    for (const double& value : candidates) {
        // Also skips NaN, which fails both comparisons. A value outside the domain has no visible
        // position to snap to.
        if (!(value >= lo && value <= hi)) continue;
        const double distance = std::fabs(mapping.pixel_of(value) - pointer);
        if (distance <= nearest_distance && (nearest == nullptr || distance < nearest_distance)) {
            nearest = &value;
            nearest_distance = distance;
        }
    }
    if (nearest != nullptr) return {format_value_short(*nearest), ValueEdge{*nearest}, SnapKind::DataValue};
    // Nothing is within reach, so the pointer's own value is rounded to the grid.
    const double value = snap_to_value_step(mapping.offset_to_value(pointer), lo, hi);
    return {format_value_short(value), ValueEdge{value}, SnapKind::ValueStep};
}

// Start and end of a one-step box around the value on [lo, hi].
std::pair<double, double> area_value_span(const AxisPixelMapping& mapping, double pointer) {
    const double lo = mapping.lo(), hi = mapping.hi();
    const RegionValueStep step = region_value_step(hi - lo);
    const double value = mapping.offset_to_value(pointer);
    double start = round_region_quantum(value - step.step / 2, step);
    start = std::fmax(std::fmin(std::fmin(std::fmax(start, lo), hi), hi - step.step), lo);
    const double end = std::fmin(std::fmax(round_region_quantum(start + step.step, step), lo), hi);
    return {start, end};
}

}  // namespace

// Aims at about five steps over the range and moves edges in fifths of a step. A range of 100
// gives f = 20, power 1 and ratio 2, so the multiplier is 2.
RegionValueStep region_value_step(double range) {
    // The logarithm below needs a finite, non-zero range.
    if (!std::isfinite(range) || range == 0) return {};
    const double f = std::fabs(range) / 5;
    const double power = std::floor(std::log10(f));
    const double p = std::pow(10.0, power);
    const double ratio = f / p;
    // The limits lie near the square roots of 2, 10 and 50, the geometric midpoints between 1, 2,
    // 5 and 10, so the ratio goes to its nearest neighbour on a log scale: 6 becomes 5, and 8
    // becomes 10.
    const double step = nice_step(ratio >= 7.07 ? 10 : ratio >= 3.16 ? 5 : ratio >= 1.41 ? 2 : 1,
                                  static_cast<int>(power));
    const double quantum = step / 5;
    // One digit more than the quantum's leading digit needs: a quantum of 4 gives one decimal, 0.1
    // gives two.
    const double decimals = std::fmax(0, 1 - std::floor(std::log10(quantum)));
    // More decimals than a double holds change nothing; the cap keeps pow finite.
    return {step, quantum, static_cast<int>(std::fmin(decimals, 300))};
}

// Gives the edge's pixel without the 0.5 px test of shaded_region_rect, so edges of a region too
// thin to draw can still be located. None when the region lacks that span.
std::optional<double> shaded_region_edge_coordinate(const ShadedRegionContext& context, const ShadedRegion& region,
                                                    RegionEdgeKind kind) {
    switch (kind) {
        case RegionEdgeKind::XFrom:
        case RegionEdgeKind::XTo:
            if (!region.x) return std::nullopt;
            return resolve_region_x_edge(context, kind == RegionEdgeKind::XFrom ? region.x->from : region.x->to);
        case RegionEdgeKind::YFrom:
        case RegionEdgeKind::YTo:
            if (!region.y) return std::nullopt;
            return resolve_region_y_edge(context, kind == RegionEdgeKind::YFrom ? region.y->from : region.y->to,
                                         region.y->range_axis == RangeAxis::Secondary);
        case RegionEdgeKind::None: break;
    }
    return std::nullopt;
}

std::optional<double> clamped_category_position(const RegionXEdge& edge, const CategoryBands& bands) {
    if (std::holds_alternative<ValueEdge>(edge) || bands.centres.empty()) return std::nullopt;
    // A context holding nothing but the bands is enough, since resolve_region_x_edge looks at no
    // other field once bands are present.
    ShadedRegionContext context;
    context.category_bands = bands;
    const auto pixel = resolve_region_x_edge(context, edge);
    if (!pixel || std::holds_alternative<EndEdge>(edge)) return pixel;
    // Half a step beyond an outer centre can pass the end of the axis, so the pixel is held
    // inside. start_px may be the larger one when categories run backwards.
    return std::fmin(std::fmax(*pixel, std::fmin(bands.start_px, bands.end_px)), std::fmax(bands.start_px, bands.end_px));
}

// The order of the list is a contract with move_category_anchors: axis start, then Before and
// Middle for each category, After for the last, axis end. Two categories give seven anchors, with
// Before at 1 and 3, Middle at 2 and 4, After at 5 and the ends at 0 and 6.
std::vector<CategoryAnchor> category_anchor_choices(const CategoryBands& bands,
                                                    const std::vector<std::string>& labels) {
    const double low = std::fmin(bands.start_px, bands.end_px), high = std::fmax(bands.start_px, bands.end_px);
    const auto clamp_px = [&](double px) { return std::fmin(std::fmax(px, low), high); };
    std::vector<CategoryAnchor> anchors;
    anchors.push_back({"Start of axis", EndEdge{false}, bands.start_px});
    const std::size_t n = bands.centres.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const std::string name = category_name(labels, i);
        anchors.push_back({"Before " + name, CategoryEdge{index, CategoryAt::Before},
                           clamp_px(bands.centres[i] - bands.step / 2)});
        anchors.push_back({name, CategoryEdge{index, CategoryAt::Middle}, clamp_px(bands.centres[i])});
    }
    // Only the last category gets an After anchor, since After any other one falls where Before
    // the next already stands.
    if (n > 0) {
        anchors.push_back({"After " + category_name(labels, n - 1),
                           CategoryEdge{static_cast<std::int64_t>(n - 1), CategoryAt::After},
                           clamp_px(bands.centres[n - 1] + bands.step / 2)});
    }
    anchors.push_back({"End of axis", EndEdge{true}, bands.end_px});
    return anchors;
}

std::optional<std::size_t> nearest_item_by_value(const std::vector<CategoryAnchor>& anchors, double pixel) {
    std::optional<std::size_t> best;
    double best_distance = 0;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const double distance = std::fabs(anchors[i].pixel - pixel);
        // The strict comparison keeps the first of equally near anchors. Where pixels coincide,
        // "Start of axis" thus beats Before the first category, but After the last category beats
        // "End of axis".
        if (!best || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// The ends may come in either order. Clamping comes after rounding, so an end off the grid stays
// reachable: with quantum 4 on 0 to 98, the value 98 rounds to 100 and is held at 98.
double snap_to_value_step(double value, double a, double b) {
    const double snapped = round_region_quantum(value, region_value_step(b - a));
    return std::fmin(std::fmax(snapped, std::fmin(a, b)), std::fmax(a, b));
}

// Keeps about three significant digits below 100 and whole numbers from there on: 2.5 stays "2.5",
// 12.34 becomes "12.3" and 1234.4 becomes "1,234".
std::string format_value_short(double value) {
    const double magnitude = std::fabs(value);
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : 2;
    std::string text = fixed_decimals(value, decimals);
    // Zeros are stripped only behind a decimal point; otherwise "100" would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    const bool negative = !text.empty() && text.front() == '-';
    // The sign is taken off so that it does not count as a digit in the grouping, and put back
    // afterwards.
    if (negative) text.erase(0, 1);
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string grouped;
    for (std::size_t i = 0; i < point; ++i) {
        // Counts the digits left before the point: in "1234567" commas fall at i = 1 and i = 4,
        // where 6 and 3 remain.
        if (i > 0 && (point - i) % 3 == 0) grouped += ',';
        grouped += text[i];
    }
    grouped += text.substr(point);
    if (negative) grouped.insert(0, "-");
    // A small negative such as -0.001 is rounded and stripped to "-0", which is shown as "0".
    return grouped == "-0" ? "0" : grouped;
}

// The region supplies only the presence of the span and its value axis; its current edge positions
// play no part. The result fills the y edge or the x edge, never both.
std::optional<RegionEdgeSnap> snap_region_edge(const ShadedRegionContext& context, const ShadedRegion& region,
                                               RegionEdgeKind kind, double pointer) {
    if (kind == RegionEdgeKind::XFrom || kind == RegionEdgeKind::XTo) {
        if (!region.x) return std::nullopt;
        if (context.category_bands) {
            const auto anchors = category_anchor_choices(*context.category_bands, context.category_labels);
            const auto index = nearest_item_by_value(anchors, pointer);
            if (!index) return std::nullopt;
            const CategoryAnchor& anchor = anchors[*index];
            const SnapKind snap = std::holds_alternative<EndEdge>(anchor.edge) ? SnapKind::AxisEnd : SnapKind::CategoryAnchor;
            return RegionEdgeSnap{anchor.label, std::nullopt, anchor.edge, anchor.pixel, snap};
        }
        if (!context.x_scale) return std::nullopt;
        const AxisPixelMapping& mapping = *context.x_scale;
        // Without level lines the choice is either an axis end or a value, which the std::get
        // below depends on.
        ValueSnapChoice choice = snap_on_mapping(context, mapping, context.x_candidates, std::nullopt, pointer);
        double value = 0;
        RegionXEdge edge = EndEdge{};
        if (const auto* end = std::get_if<EndEdge>(&choice.edge)) {
            value = end->at_end ? mapping.hi() : mapping.lo();
            edge = *end;
        } else {
            value = std::get<ValueEdge>(choice.edge).value;
            edge = ValueEdge{value};
        }
        const double pixel = mapping.pixel_of(std::fmin(std::fmax(value, mapping.lo()), mapping.hi()));
        return RegionEdgeSnap{std::move(choice.label), std::nullopt, edge, pixel, choice.kind};
    }
    if (kind != RegionEdgeKind::YFrom && kind != RegionEdgeKind::YTo) return std::nullopt;
    if (!region.y) return std::nullopt;
    const bool secondary = region.y->range_axis == RangeAxis::Secondary;
    const auto& mapping = secondary ? context.secondary : context.primary;
    if (!mapping) return std::nullopt;
    ValueSnapChoice choice = snap_on_mapping(
        context, *mapping, secondary ? context.secondary_candidates : context.primary_candidates, secondary, pointer);
    // Resolved before the return statement, which moves choice.edge away.
    const auto pixel = resolve_region_y_edge(context, choice.edge, secondary);
    if (!pixel) return std::nullopt;
    return RegionEdgeSnap{std::move(choice.label), std::move(choice.edge), std::nullopt, *pixel, choice.kind};
}

// The region gets only its spans here. An unknown mode, or one whose axis the context lacks, gives
// none.
std::optional<ShadedRegion> new_shaded_region_at(const ShadedRegionContext& context, std::string_view mode,
                                                 double pointer_x, double pointer_y) {
    // The value axis runs along the pointer's x in a horizontal chart and along its y otherwise; c
    // is the other coordinate.
    const double v = context.horizontal ? pointer_x : pointer_y;
    const double c = context.horizontal ? pointer_y : pointer_x;
    ShadedRegion region;
    if (mode == "categories") {
        if (!context.category_bands || context.category_bands->centres.empty()) return std::nullopt;
        const std::vector<double>& centres = context.category_bands->centres;
        std::size_t best = 0;
        for (std::size_t i = 1; i < centres.size(); ++i) {
            if (std::fabs(centres[i] - c) < std::fabs(centres[best] - c)) best = i;
        }
        const auto index = static_cast<std::int64_t>(best);
        // Both edges name the same category, so the region is one step wide.
        region.x = RegionXSpan{CategoryEdge{index, CategoryAt::Before}, CategoryEdge{index, CategoryAt::After}};
        return region;
    }
    if (mode == "values") {
        if (!context.primary) return std::nullopt;
        const double lo = context.primary->lo(), hi = context.primary->hi();
        const RegionValueStep step = region_value_step(hi - lo);
        double start = round_region_quantum(context.primary->offset_to_value(v), step);
        // The start stays at least one quantum below the top so the region has some height: with
        // hi 100 and quantum 4, a click at 99 rounds to 100 and is pulled back to 96.
        start = std::fmin(std::fmin(std::fmax(start, lo), hi), hi - step.quantum);
        // An unspecified axis resolves on the primary scale, the one the start was computed on.
        region.y = RegionYSpan{ValueEdge{start}, EndEdge{true}, RangeAxis::Unspecified};
        return region;
    }
    if (mode == "area") {
        if (!context.x_scale || !context.primary) return std::nullopt;
        const auto [x_from, x_to] = area_value_span(*context.x_scale, c);
        const auto [y_from, y_to] = area_value_span(*context.primary, v);
        region.x = RegionXSpan{ValueEdge{x_from}, ValueEdge{x_to}};
        region.y = RegionYSpan{ValueEdge{y_from}, ValueEdge{y_to}, RangeAxis::Unspecified};
        return region;
    }
    return std::nullopt;
}

// Both edges move by one common amount, so a region between two values keeps its height. Without
// any value edge the pair comes back unchanged.
std::pair<RegionYEdge, RegionYEdge> move_value_edges(const RegionYEdge& from, const RegionYEdge& to, double delta,
                                                     double lo, double hi) {
    const auto* a = std::get_if<ValueEdge>(&from);
    const auto* b = std::get_if<ValueEdge>(&to);
    if (a == nullptr && b == nullptr) return {from, to};
    const RegionValueStep step = region_value_step(hi - lo);
    double moved = std::round(delta / step.quantum) * step.quantum;
    const double largest = a && b ? std::fmax(a->value, b->value) : (a ? a : b)->value;
    const double smallest = a && b ? std::fmin(a->value, b->value) : (a ? a : b)->value;
    // Limits the shift itself, not each edge. On 0 to 100 with quantum 4, edges at 60 and 80 and a
    // delta of 30 give 32, which is cut to 20, so they end at 80 and 100. The lower limit comes
    // last and wins if both cannot be met.
    moved = std::fmin(moved, hi - largest);
    moved = std::fmax(moved, lo - smallest);
    return {shift_edge_value(from, moved), shift_edge_value(to, moved)};
}

// Indices and delta count positions in the list from category_anchor_choices. The first and last
// entries, the axis ends, stay fixed, so a region tied to one end grows or shrinks as the other
// edge moves.
std::optional<std::pair<RegionXEdge, RegionXEdge>> move_category_anchors(const std::vector<CategoryAnchor>& anchors,
                                                                         std::size_t from_index, std::size_t to_index,
                                                                         double delta) {
    const std::size_t count = anchors.size();
    if (count == 0 || from_index >= count || to_index >= count) return std::nullopt;
    const auto inner = [&](std::size_t i) { return i != 0 && i != count - 1; };
    if (!inner(from_index) && !inner(to_index)) return std::nullopt;
    const auto last_inner = static_cast<std::int64_t>(count) - 2;
    // Each starts at the opposite limit, so the first inner index replaces it.
    std::int64_t smallest = last_inner, largest = 1;
    for (std::size_t i : {from_index, to_index}) {
        if (!inner(i)) continue;
        smallest = std::min(smallest, static_cast<std::int64_t>(i));
        largest = std::max(largest, static_cast<std::int64_t>(i));
    }
    // Each category takes two places in the list, so an even move turns Before into Before and
    // Middle into Middle: a delta of 3 becomes 4. The saturating cast covers deltas too large for
    // the integer type.
    std::int64_t move = saturating_cast<std::int64_t>(2 * std::round(delta / 2));
    // Keeps the moved indices within 1 and last_inner, off the axis ends. With seven anchors,
    // indices 1 and 3 can move up by at most 2, to 3 and 5.
    move = std::min(move, last_inner - largest);
    move = std::max(move, 1 - smallest);
    const auto moved = [&](std::size_t i) {
        return inner(i) ? static_cast<std::size_t>(static_cast<std::int64_t>(i) + move) : i;
    };
    return std::pair{anchors[moved(from_index)].edge, anchors[moved(to_index)].edge};
}

}  // namespace kg::chart::shaded_regions
