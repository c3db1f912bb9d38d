/*
 * Turns a drag or a handle target into the fixed strings other code uses: the drag's name and the
 * pointer's cursor. A pressed target first maps to a drag kind by its variant index, and the kind,
 * with a choice record for kinds that have several names, then yields the name. Cursors skip the
 * drag kind and come from visiting the target itself. The functions keep no state, and the
 * returned views point at string literals, so callers may hold them.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/drag_kinds.h"

#include <cmath>
#include <numbers>

namespace kg::addin::overlay {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// Kinds with a single name ignore `c`. In the others, an out-of-range sub-kind falls to the last
// name of its group, so annotation sub-kind 7 gives "cagr_both" and pie mode 5 gives
// "pie_explode".
std::string_view drag_kind_name(DragKind kind, const DragNameChoice& c) {
    switch (kind) {
        case DragKind::BarGap: return "bar_gap";
        case DragKind::AxisTickInterval: return "axis_tick_interval";
        case DragKind::AxisBounds: return "axis_bounds";
        case DragKind::LegendDock: return "legend_dock";
        case DragKind::LabelPlacement: return "label_placement";
        case DragKind::DockedSpacing: return "docked_spacing";
        case DragKind::BarCornerRadius: return "bar_corner_radius";
        case DragKind::Annotation:
            switch (c.annotation_sub) {
                case 0: return "arrow_end";
                case 1: return "level_arrow_anchor";
                // One index sub-kind: the path tells a difference arrow's label.
                case 2: return ends_with(c.annotation_path, ".labelPositionIndex") ? "difference_label" : "level_arrow_spine";
                case 3: return ends_with(c.annotation_path, ".horizontalYOffset") ? "difference_connector" : "cagr_end";
                default: return "cagr_both";
            }
        case DragKind::Pie:
            return c.pie_mode == 0 ? "pie_inner_radius" : c.pie_mode == 1 ? "pie_outer_radius" : "pie_explode";
        case DragKind::ScatterResize: return "scatter_resize";
        case DragKind::PieLabelPlacement: return "pie_label_placement";
        case DragKind::TextBoxMove: return "text_box_move";
        case DragKind::TextBoxWidth: return "text_box_width";
        case DragKind::LevelLine: return c.level_label ? "level_line_label" : "level_line";
        case DragKind::AxisBreak: return c.break_edge == 2 ? "axis_break_move" : "axis_break_edge";
        case DragKind::ShadedRegion: return "shaded_region";
    }
    // Reached only when `kind` holds a number that is no enumerator.
    return "";
}

// Indices 0 to 14 equal the enum's numbers, so the cast at the end relies on the variant and
// `DragKind` keeping the same order. Index 15 must be caught first, as the cast would turn it into
// `ShadedRegion`.
DragKind drag_kind_of_target(const HandleTarget& target) {
    const std::size_t k = target.index();
    if (k == 15) return DragKind::AxisBreak;
    if (k == 16) return DragKind::ShadedRegion;
    return DragKind(k);
}

// A slice from 0 to pi/2 has its middle at pi/4, which turns to -pi/4 and wraps to 7pi/4. Adding
// pi/8 and dividing by pi/4 gives 7.5, so octant 7, "nesw": the slice points to the upper right.
std::string_view pie_slice_cursor(double start_angle, double end_angle) {
    constexpr double pi = std::numbers::pi;
    double a = (start_angle + end_angle) / 2 - pi / 2;
    // `fmod` keeps the sign of its input, so a turn is added to lift negatives and the outer
    // `fmod` takes it off where it was not needed.
    a = std::fmod(std::fmod(a, 2 * pi) + 2 * pi, 2 * pi);
    double k = std::floor((a + pi / 8) / (pi / 4));
    // NaN or infinite angles arrive here as NaN, which must not reach the integer cast below.
    if (std::isnan(k)) k = 0;
    if (k < 0) return "ns";
    static constexpr std::string_view kOctants[] = {"ew", "nwse", "ns", "nesw", "ew", "nwse", "ns", "nesw"};
    // Angles within pi/8 below a full turn give k = 8, which wraps to the first octant.
    return kOctants[static_cast<std::size_t>(std::fmod(k, 8))];
}

namespace {

struct CursorOfTarget {
    std::string_view operator()(const BarGapTarget& t) const {
        return t.side == "left" || t.side == "right" ? "ew" : "ns";
    }
    std::string_view operator()(const TickIntervalTarget& t) const { return t.across ? "ew" : "ns"; }
    std::string_view operator()(const AxisBoundTarget& t) const { return t.across ? "ew" : "ns"; }
    // `across` describes the handle's wide shape here, so the drag runs the other way than for the
    // axis handles.
    std::string_view operator()(const SpacingTarget& t) const { return t.across ? "ns" : "ew"; }
    // With y growing downwards, equal signs mean the lower right or upper left corner.
    std::string_view operator()(const CornerRadiusTarget& t) const { return t.dx * t.dy > 0 ? "nwse" : "nesw"; }
    std::string_view operator()(const AnnotationTarget& t) const {
        const bool h = t.horizontal;
        // Handles 3, 5 and 6 move along the value axis, 0 and 4 at right angles to it, and 1 and 2
        // show "ew" in both orientations.
        switch (t.handle) {
            case 0: return h ? "ns" : "ew";
            case 1:
            case 2: return "ew";
            case 3: return h ? "ew" : "ns";
            case 4: return h ? "ns" : "ew";
            default: return h ? "ew" : "ns";
        }
    }
    // A pie handle follows its slice's direction ("ns" without the slice).
    std::string_view operator()(const PieTarget& t) const {
        return t.slice_angles ? pie_slice_cursor(t.slice_angles->first, t.slice_angles->second) : "ns";
    }
    std::string_view operator()(const ScatterSizeTarget&) const { return "nwse"; }
    std::string_view operator()(const TextBoxWidthTarget&) const { return "ew"; }
    std::string_view operator()(const LevelLineTarget& t) const { return t.across ? "ew" : "ns"; }
    std::string_view operator()(const AxisBreakEdgeTarget& t) const { return t.across ? "ew" : "ns"; }
    std::string_view operator()(const ShadedRegionTarget& t) const {
        if (t.part == "body") return "";
        return t.part.starts_with("x") ? "ew" : "ns";
    }
    // Catches the target types without an overload above, so a newly added type gets "move"
    // without a compile error.
    std::string_view operator()(const auto&) const { return "move"; }
};

}  // namespace

std::string_view cursor_for_target(const HandleTarget& target) {
    return std::visit(CursorOfTarget{}, target); }

}  // namespace kg::addin::overlay
